// Deleting what a build of the active configuration produced, and nothing the project lists.
#include <strings.h>

#include <functional>
#include <set>
#include <string>

#include "os/file_system.h"
#include "os/paths.h"
#include "builder/builder.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

namespace {

std::string WithExtension(const std::string& name, const char* extension) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('\\');
  std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                         ? name
                         : name.substr(0, dot);
  return extension[0] == '\0' ? base : base + "." + extension;
}

struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

}  // namespace

void Builder::Clean() {
  objects.clear();
  XmlNode* files = FindFilesElement(project_root);
  CollectObjects(files);
  if (objects.empty()) return;
  fs->SetCurrentFolder(intermediate_folder);

  // A derived name can meet a file of the project: an assembler source kept in the
  // intermediate folder is "x.asm" there. Those are the user's, not the build's. Compared
  // without case, as the Windows file system does.
  std::set<std::string, Caseless> project_files;
  WalkFiles(files, [&](XmlNode* file) {
    if (const char* path = file->GetAttribute("RelativePath")) {
      project_files.insert(os::ResolvePath(project_folder, ResolveProjectPath(path)));
    }
  });
  auto remove = [&](const std::string& path) {
    if (project_files.count(os::ResolvePath(intermediate_folder, path)) != 0) return;
    fs->Delete(path);
  };
  auto in_intermediate = [&](const std::string& name) {
    return os::IsWindowsAbsolute(name) ? name : intermediate_folder + "\\" + name;
  };

  const std::string* first_object = nullptr;
  for (const auto& [source, object] : objects) {
    if (source == object) continue;  // a library of the project
    if (first_object == nullptr) first_object = &object;
    remove(in_intermediate(object));
    for (const char* extension : {"adb", "asm", "lst", "sym", "rst"}) {
      remove(in_intermediate(WithExtension(object, extension)));
    }
  }
  remove(output_folder + "\\" + output_file_name);
  if (first_object == nullptr) return;
  for (const char* extension : {"map", "mem", ""}) {
    remove(in_intermediate(WithExtension(*first_object, extension)));
  }
  RemoveLinkerCompanions(remove, in_intermediate);
}

// What the names above miss: sdcc writes each source's ".adb" into the folder it runs in (the
// project folder), and a linker told where to put its output names its map, memory, link
// script and debug files after that output, not after the first object.
void Builder::RemoveLinkerCompanions(
    const std::function<void(const std::string&)>& remove,
    const std::function<std::string(const std::string&)>& in_intermediate) {
  for (const auto& [source, object] : objects) {
    if (source == object) continue;
    std::string name = source.substr(source.rfind('\\') + 1);
    remove(project_folder + "\\" + WithExtension(name, "adb"));
  }
  if (output_type != 0 || toolchain_generation != 3) return;
  std::string stem = WithExtension(output_file_name, "");
  for (const char* extension : {"map", "mem", "lk", "omf", "cdb", "ihx"}) {
    remove(in_intermediate(WithExtension(stem, extension)));
  }
  if (output_folder != intermediate_folder) remove(output_folder + "\\" + debug_file_name);
}
