// What a newly added Configuration or File receives.
#include <string>

#include "plugin/build_engine.h"
#include "project/file_kind.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

void BuildEngine::InitializeNode(XmlNode* node) {
  last_initialized = node;
  if (node == nullptr) return;
  if (node->NameIs(kConfigurationElement)) {
    defaults.FillConfiguration(node);
    return;
  }
  if (!node->NameIs(kFileElement)) return;
  const char* relative_path = node->GetAttribute("RelativePath");
  if (relative_path == nullptr) return;
  XmlNode* copy = node->Clone();
  if (copy == nullptr) return;
  FileType type = ClassifyPath(relative_path);
  copy->SetAttributeInt("FileType", type);
  if (HasObjectFile(type)) {
    // Without a project path nothing resolves; the object is named after the file all the same.
    std::string source = ResolveProjectPath(relative_path);
    if (source.empty()) source = relative_path;
    copy->SetAttribute("Output", UniqueObjectName(source).c_str());
  }
  ReplaceNode(node, copy);
  delete copy;
}
