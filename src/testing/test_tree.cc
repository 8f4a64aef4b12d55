#include "testing/test_tree.h"

XmlNode* AddChild(XmlNode* parent, const char* name, Attributes attributes) {
  XmlNode* child = new XmlNode(name);
  for (const auto& [key, value] : attributes) child->SetAttribute(key, value);
  parent->AppendChild(child);
  return child;
}
