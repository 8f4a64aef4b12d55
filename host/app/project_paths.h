// Naming files the way the project file stores them.
#pragma once

#include <optional>
#include <string>

namespace host {

// The path of `file` relative to `folder`, both Windows-form absolute paths, in the form the
// project stores: ".\src\main.c" inside the folder, "..\lib\x.c" beside it. No value when the
// two are on different drives.
std::optional<std::string> RelativeToFolder(const std::string& folder, const std::string& file);

}  // namespace host
