#include "project/file_kind.h"

#include <strings.h>

#include <string>

#include "project/stored_paths.h"

namespace {

struct ExtensionGroup {
  FileType type;
  const char* extensions[4];
};

// Searched group by group; ".C" and ".S" therefore land in the C and assembler groups.
constexpr ExtensionGroup kGroups[] = {
    {kFileC, {".c"}},
    {kFileAssembler, {".s", ".asm", ".S"}},
    {kFileCpp, {".cpp", ".C", ".cxx"}},
    {kFileHeader, {".h", ".H"}},
    {kFileLibrary, {".lib", ".a"}},
};

}  // namespace

FileType ClassifyPath(const std::string& path) {
  // A "." in a folder's name starts no extension.
  if (PathWithoutExtension(path).size() == path.size()) return kFileNoExtension;
  const std::string extension = "." + std::string(PathExtension(path));
  for (const ExtensionGroup& group : kGroups) {
    for (const char* candidate : group.extensions) {
      if (candidate != nullptr && strcasecmp(extension.c_str(), candidate) == 0) return group.type;
    }
  }
  return kFileOther;
}
