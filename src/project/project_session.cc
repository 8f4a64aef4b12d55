// The open project's shared services: its active configuration, the change level, and paths
// relative to the project file in the Windows form the project stores.
#include "project/project_session.h"

#include <string>

#include "os/file_system.h"
#include "os/paths.h"
#include "project/project_layout.h"

namespace {

bool StartsWithFolder(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '\\');
}

}  // namespace

ProjectSession::ProjectSession(Host* host, os::FileSystem* file_system)
    : fs(file_system), host_(host) {
  defaults.host = host;
}

XmlNode* ProjectSession::ActiveConfiguration() const {
  return FindConfiguration(project_root, active_configuration_name.c_str());
}

std::string ProjectSession::ProjectFolderWithSeparator() const {
  size_t slash = project_path.rfind('\\');
  return slash == std::string::npos ? std::string() : project_path.substr(0, slash + 1);
}

void ProjectSession::NoteChangeLevel(int32_t level) {
  if (change_level == 0 || (change_level >= 1 && change_level <= 3 && change_level > level)) {
    change_level = level;
  }
}

std::string ProjectSession::ResolveProjectPath(const std::string& path) const {
  const std::string base = ProjectFolderWithSeparator();
  if (base.empty()) return std::string();
  if (path.find(':') != std::string::npos) return path;
  // The file system resolves "..\" itself.
  if (path.find("..\\") != std::string::npos) return base + path;
  size_t dot = path.find(".\\");
  if (dot != std::string::npos) return base + path.substr(dot + 2);
  return base + path;
}

std::string ProjectSession::MakeRelativePath(const std::string& path) const {
  size_t last = project_path.rfind('\\');
  if (last == std::string::npos) return path;
  std::string base = project_path.substr(0, last);
  std::string result = path;
  // A file reached through a linked folder and directly is one file; with the links resolved
  // on both sides it gets one name.
  if (os::IsWindowsAbsolute(base) && os::IsWindowsAbsolute(result)) {
    // A folder named with its trailing separator keeps it: pages join file names to it.
    const bool folder_form = result.back() == '\\' || result.back() == '/';
    base = fs->Canonical(base);
    result = fs->Canonical(result);
    if (folder_form && !result.empty() && result.back() != '\\') result += '\\';
  }
  for (char& c : base) {
    if (c == '/') c = '\\';
  }
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  if (!base.empty() && base.back() == '\\') base.pop_back();

  // Only a whole leading folder counts: C:\work\p2 is not inside C:\work\p.
  if (StartsWithFolder(result, base)) return "." + result.substr(base.size());
  int cuts = 0;
  while (true) {
    size_t slash = base.rfind('\\');
    if (slash == std::string::npos) return result;
    base.erase(slash);
    ++cuts;
    if (StartsWithFolder(result, base)) break;
  }
  std::string rest = result.substr(base.size());
  if (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
  std::string up;
  for (int i = 0; i < cuts; ++i) up += "..\\";
  return up + rest;
}
