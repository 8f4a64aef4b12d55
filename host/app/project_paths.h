// Naming files the way the project file stores them.
#pragma once

#include <optional>
#include <string>

namespace host {

// The path of `file` relative to `folder`, both Windows-form absolute paths, in the form the
// project stores: ".\src\main.c" inside the folder, "..\lib\x.c" beside it. No value when the
// two are on different drives.
std::optional<std::string> RelativeToFolder(const std::string& folder, const std::string& file);

// A stored path made absolute the way the plug-in does it (its dependency lookups are keyed
// with this text, byte for byte): a path with a drive stays, one with "..\" is appended to
// the folder as it is, ".\" is dropped. `folder` ends with "\".
std::string ResolveStoredPath(const std::string& folder, const std::string& path);

}  // namespace host
