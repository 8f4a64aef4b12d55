// The "选择…" of the output and listing pages: the folder browser started where the page's
// folder text points, and the chosen folder handed back relative to the project.
#pragma once

#include <optional>
#include <string>

class ProjectSession;

// Starts at `current` (a ".\"-relative text counts from the project folder; a folder that
// does not exist gives the project folder) and returns the chosen folder, relative to the
// project and ending with "\". Nothing when the user cancelled or chose an item that is no
// folder on disk.
std::optional<std::string> ChooseProjectFolder(ProjectSession& engine, const std::string& current);

// The include folders of the compiler and assembler pages' "…": the path list dialog on the
// ";"-list `current`, folders named relative to the project. Nothing when the user cancelled,
// since Cancel takes every change in the dialog back.
std::optional<std::string> EditIncludeFolders(ProjectSession& engine, const std::string& current);
