/*
 * Finds parts of a project tree: configurations by their Name attribute, the Files element, and
 * the root of any node. WalkFiles descends through Filter groups depth-first and calls the visitor
 * on each File in document order. IsIncludedInBuild climbs from a file through its ancestors and
 * lets the nearest SDCC_FileCfg whose IncBld is not 2 decide.
 */
#include "project/project_layout.h"

#include <cstring>

#include "abi/xml_node.h"

namespace {

constexpr char kNameKey[] = "Name";
constexpr char kFileCfgSection[] = "SDCC_FileCfg";
constexpr char kIncludeKey[] = "IncBld";
// IncBld 2 hands the decision to the next enclosing level.
constexpr int kIncludeAsEnclosing = 2;

}  // namespace

XmlNode* FindConfiguration(const XmlNode* root, const char* name) {
  if (root == nullptr || name == nullptr) return nullptr;
  XmlNode* configurations = root->FindChild(kConfigurationsElement);
  if (configurations == nullptr) return nullptr;
  // The host may place other elements here; only the Name attribute identifies a configuration.
  for (XmlNode* child = configurations->first_child(); child != nullptr;
       child = child->next_sibling()) {
    const char* child_name = child->GetAttribute(kNameKey);
    if (child_name != nullptr && std::strcmp(child_name, name) == 0) return child;
  }
  return nullptr;
}

XmlNode* FindFilesElement(const XmlNode* root) {
  return root == nullptr ? nullptr : root->FindChild(kFilesElement);
}

XmlNode* RootOf(XmlNode* node) {
  if (node == nullptr) return nullptr;
  while (node->parent() != nullptr) node = node->parent();
  return node;
}

// Only Filter children are entered; File elements inside any other child, such as a Folder, are
// never visited.
void WalkFiles(XmlNode* files, const std::function<void(XmlNode* file)>& visit) {
  if (files == nullptr) return;
  for (XmlNode* child = files->first_child(); child != nullptr; child = child->next_sibling()) {
    if (child->NameIs(kFileElement)) {
      visit(child);
    } else if (child->NameIs(kFilterElement)) {
      WalkFiles(child, visit);
    }
  }
}

bool IsIncludedInBuild(const XmlNode* file) {
  for (const XmlNode* level = file; level != nullptr; level = level->parent()) {
    const XmlNode* section = level->FindChild(kFileCfgSection);
    if (section == nullptr) continue;
    // A section without IncBld reads as 0, which excludes the file at that level.
    int32_t include = section->GetAttributeInt(kIncludeKey, 0);
    if (include != kIncludeAsEnclosing) return include != 0;
  }
  // No level decided, for example when every level says 2 or there are no sections, so the file is
  // built.
  return true;
}
