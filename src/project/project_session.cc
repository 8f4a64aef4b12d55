// The open project's shared services: its active configuration, the change level, and paths
// relative to the project file in the Windows form the project stores.
#include "project/project_session.h"

#include <string>

#include "os/file_system.h"
#include "os/paths.h"
#include "project/project_layout.h"
#include "project/stored_paths.h"

ProjectSession::ProjectSession(Host* host, os::FileSystem* file_system)
    : fs(file_system), host_(host) {
  defaults.host = host;
}

XmlNode* ProjectSession::ActiveConfiguration() const {
  return FindConfiguration(project_root, active_configuration_name.c_str());
}

std::string ProjectSession::ProjectFolderWithSeparator() const {
  return std::string(PathFolderWithSeparator(project_path));
}

void ProjectSession::NoteChangeLevel(int32_t level) {
  if (change_level == 0 || (change_level >= 1 && change_level <= 3 && change_level > level)) {
    change_level = level;
  }
}

std::string ProjectSession::ResolveProjectPath(const std::string& path) const {
  const std::string base = ProjectFolderWithSeparator();
  return base.empty() ? std::string() : ResolveStoredPath(base, path);
}

std::string ProjectSession::MakeRelativePath(const std::string& path) const {
  if (project_path.find('\\') == std::string::npos || path.empty()) return path;
  std::string base(PathFolder(project_path));
  std::string result = path;
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  // A folder named with its trailing separator keeps it: pages join file names to it.
  const bool folder_form = os::LastSeparator(result) == result.size() - 1;
  // A file reached through a linked folder and directly is one file; with the links resolved
  // on both sides it gets one name.
  if (os::IsWindowsAbsolute(base) && os::IsWindowsAbsolute(result)) {
    base = fs->Canonical(base);
    result = fs->Canonical(result);
  }
  if (!os::IsWindowsAbsolute(result)) return path;
  std::string relative = RelativeStoredPath(base, result);
  if (relative == ".\\" && !folder_form) return ".";
  if (folder_form && os::LastSeparator(relative) != relative.size() - 1) relative += '\\';
  return relative;
}
