#include "project/file_kind.h"

#include <strings.h>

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
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return kFileNoExtension;
  const char* extension = path.c_str() + dot;
  for (const ExtensionGroup& group : kGroups) {
    for (const char* candidate : group.extensions) {
      if (candidate != nullptr && strcasecmp(extension, candidate) == 0) return group.type;
    }
  }
  return kFileOther;
}
