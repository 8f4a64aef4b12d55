#include "builder/object_list.h"

#include <strings.h>

#include <string>
#include <vector>

#include "project/file_kind.h"
#include "project/project_layout.h"
#include "project/project_session.h"
#include "project/stored_paths.h"
#include "abi/xml_node.h"

void CollectObjects(const ProjectSession& session, XmlNode* element, ObjectList* objects) {
  if (element == nullptr) return;
  for (XmlNode* child = element->first_child(); child != nullptr; child = child->next_sibling()) {
    if (!child->NameIs(kFileElement)) {
      CollectObjects(session, child, objects);
      continue;
    }
    // A File the host stored without a path has nothing to link; its siblings still do.
    const char* relative_path = child->GetAttribute("RelativePath");
    if (relative_path == nullptr || !IsIncludedInBuild(child)) continue;
    FileType type = ClassifyPath(relative_path);
    if (HasObjectFile(type)) {
      if (const char* output = child->GetAttribute("Output")) {
        objects->emplace_back(session.ResolveProjectPath(relative_path), output);
      }
    } else if (type == kFileLibrary) {
      objects->emplace_back(relative_path, relative_path);
    }
  }
}

std::string UniqueObjectName(XmlNode* project_root, const std::string& source_path) {
  // Every object name the project holds counts, also those of files left out of the build
  // now: including such a file again must not make two sources write one object.
  std::vector<std::string> taken_names;
  WalkFiles(FindFilesElement(project_root), [&](XmlNode* file) {
    if (const char* output = file->GetAttribute("Output")) taken_names.push_back(output);
  });

  std::string stem(PathWithoutExtension(PathFileName(source_path)));
  std::string candidate = stem + ".rel";
  int counter = 0;
  bool taken = true;
  while (taken) {
    taken = false;
    for (const std::string& name : taken_names) {
      // Objects share one folder, and on Windows X.rel and x.rel are the same file.
      if (strcasecmp(name.c_str(), candidate.c_str()) != 0) continue;
      size_t last_dot = candidate.rfind('.');
      size_t at = candidate.rfind('@', last_dot);
      std::string number = std::to_string(counter++);
      if (at == std::string::npos) {
        candidate.insert(last_dot, "@" + number);
      } else {
        candidate.replace(at + 1, last_dot - at - 1, number);
      }
      taken = true;
      break;
    }
  }
  return candidate;
}
