// Paths relative to the project file, in the Windows form the project stores.
#include <string>

#include "plugin/build_engine.h"

namespace {

bool StartsWithFolder(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '\\');
}

}  // namespace

// Gives an empty path when no project folder is known. Any path with a drive colon comes back
// unchanged.
std::string BuildEngine::ResolveProjectPath(const std::string& path) const {
  const std::string base = ProjectFolderWithSeparator();
  if (base.empty()) return std::string();
  if (path.find(':') != std::string::npos) return path;
  // The file system resolves "..\" itself.
  if (path.find("..\\") != std::string::npos) return base + path;
  // This test comes after the "..\" test because "..\" contains ".\". For example, ".\main.c"
  // becomes base plus "main.c".
  size_t dot = path.find(".\\");
  if (dot != std::string::npos) return base + path.substr(dot + 2);
  return base + path;
}

// Forward slashes in both the project folder and the path count as backslashes before the two are
// compared.
std::string BuildEngine::MakeRelativePath(const std::string& path) const {
  size_t last = project_path.rfind('\\');
  if (last == std::string::npos) return path;
  std::string base = project_path.substr(0, last);
  std::string result = path;
  for (char& c : base) {
    if (c == '/') c = '\\';
  }
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  if (!base.empty() && base.back() == '\\') base.pop_back();

  // Only a whole leading folder counts: C:\work\p2 is not inside C:\work\p.
  if (StartsWithFolder(result, base)) return "." + result.substr(base.size());
  // Example with project C:\work\p\demo.prj: C:\work\q\a.c cuts once to C:\work and gives
  // ..\q\a.c. C:\other cuts twice to C: and gives ..\..\other. D:\x shares no folder and comes
  // back with only its slashes turned.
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
