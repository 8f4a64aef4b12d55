// The host names files the way the plug-in stores them: the rule itself is the project's.
#pragma once

#include <optional>
#include <string>

#include "os/paths.h"
#include "project/stored_paths.h"

namespace host {

// No value for a file the rule can only store as it is (on another drive): the host adds
// no file it cannot reach from the project folder.
inline std::optional<std::string> RelativeToFolder(const std::string& folder,
                                                   const std::string& file) {
  std::string relative = RelativeStoredPath(folder, file);
  if (os::IsWindowsAbsolute(relative)) return std::nullopt;
  return relative;
}

using ::ResolveStoredPath;

}  // namespace host
