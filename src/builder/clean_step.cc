#include "builder/clean_step.h"

#include <strings.h>

#include <functional>
#include <set>
#include <string>

#include "os/file_system.h"
#include "os/paths.h"
#include "builder/object_list.h"
#include "project/project_layout.h"
#include "project/project_session.h"
#include "project/stored_paths.h"
#include "abi/xml_node.h"

namespace {

std::string WithExtension(const std::string& name, const char* extension) {
  std::string base(PathWithoutExtension(name));
  return extension[0] == '\0' ? base : base + "." + extension;
}

struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

// What the tool chain writes: objects and their companions, outputs, link files.
bool HasToolExtension(const std::string& path) {
  static const char* const kExtensions[] = {"rel", "adb", "asm", "lst", "sym", "rst", "map", "mem",
                                            "lk",  "omf", "cdb", "ihx", "hex", "s19", "lib"};
  const std::string extension(PathExtension(path));
  for (const char* tool_extension : kExtensions) {
    if (strcasecmp(extension.c_str(), tool_extension) == 0) return true;
  }
  return false;
}

bool IsInside(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.size() <= folder.size()) return false;
  bool root = os::LastSeparator(folder) == folder.size() - 1;  // "Z:\\"
  return strncasecmp(path.c_str(), folder.c_str(), folder.size()) == 0 &&
         (root || path[folder.size()] == '\\');
}

bool IsDirectlyIn(const std::string& path, const std::string& folder) {
  size_t last = os::LastSeparator(path);
  return IsInside(path, folder) && last != std::string::npos && last <= folder.size();
}

}  // namespace

// Every name comes from the project file, which may hold anything: a File's Output names an
// absolute path or climbs out with "..\\", a listing Path is ".". So a name is deleted only
// when it carries one of the tool chain's extensions, lies (links resolved) inside the
// intermediate or the output folder, and is not a file of the project.
void CleanStep::Run() {
  os::FileSystem* fs = session_.fs;
  const std::string& project_folder = session_.project_folder;
  const std::string& intermediate_folder = layout_.intermediate_folder;
  const std::string& output_folder = layout_.output_folder;
  ObjectList objects;
  XmlNode* files = FindFilesElement(session_.project_root);
  CollectObjects(session_, files, &objects);
  if (objects.empty()) return;
  fs->SetCurrentFolder(intermediate_folder);

  // A derived name can meet a file of the project: an assembler source kept in the
  // intermediate folder is "x.asm" there. Compared without case, as the Windows file
  // system does.
  std::set<std::string, Caseless> project_files;
  WalkFiles(files, [&](XmlNode* file) {
    if (const char* path = file->GetAttribute("RelativePath")) {
      std::string full = session_.ResolveProjectPath(path);
      if (!full.empty()) project_files.insert(fs->Canonical(full));
    }
  });
  std::string folders[2];
  if (!intermediate_folder.empty()) folders[0] = fs->Canonical(intermediate_folder);
  if (!output_folder.empty()) folders[1] = fs->Canonical(output_folder);
  auto remove = [&](const std::string& path) {
    if (!HasToolExtension(path)) return;
    std::string real = fs->Canonical(path);
    if (!IsInside(real, folders[0]) && !IsInside(real, folders[1])) return;
    if (project_files.count(real) != 0) return;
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
  remove(output_folder + "\\" + layout_.output_file_name);
  if (first_object == nullptr) return;
  // The first object's name without an extension is no file of the tool chain's: it can
  // only be a file of the user's.
  for (const char* extension : {"map", "mem"}) {
    remove(in_intermediate(WithExtension(*first_object, extension)));
  }
  RemoveLinkerCompanions(remove, in_intermediate);

  // The dependency scan runs the compiler in the project folder with the build's options; with
  // debug information on, it leaves each source's ".adb" there. That one name is the build's
  // outside the output folders.
  if (project_folder.empty()) return;
  const std::string project = fs->Canonical(project_folder);
  for (const auto& [source, object] : objects) {
    if (source == object) continue;
    std::string name(PathFileName(source));
    std::string path = project_folder + "\\" + WithExtension(name, "adb");
    std::string real = fs->Canonical(path);
    if (IsDirectlyIn(real, project) && project_files.count(real) == 0) fs->Delete(path);
  }
}

// What the names above miss: a linker told where to put its output names its map, memory,
// link script and debug files after that output, not after the first object.
void CleanStep::RemoveLinkerCompanions(const Remove& remove,
                                       const InIntermediate& in_intermediate) {
  if (layout_.output_type != 0 || layout_.toolchain_generation != 3) return;
  std::string stem = WithExtension(layout_.output_file_name, "");
  for (const char* extension : {"map", "mem", "lk", "omf", "cdb", "ihx"}) {
    remove(in_intermediate(WithExtension(stem, extension)));
  }
  if (layout_.output_folder != layout_.intermediate_folder) {
    remove(layout_.output_folder + "\\" + layout_.debug_file_name);
  }
}
