// Building project trees in tests: one element at a time, or a whole project with the
// default sections of a configuration.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "abi/xml_node.h"

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// Appends a child element with the given attributes and returns it (owned by parent).
XmlNode* AddChild(XmlNode* parent, const char* name, Attributes attributes = {});

// HalvardProject with a Configuration "Debug" holding the default sections, and a Files
// element.
struct ProjectTree {
  ProjectTree();

  std::unique_ptr<XmlNode> root;
  XmlNode* configuration;
  XmlNode* cparam;
  XmlNode* asmparam;
  XmlNode* output;
  XmlNode* list;
  XmlNode* linker;
  XmlNode* files;
};

// A compiler or assembler section in file form (every choice defers to the enclosing level),
// with the given attributes set over it.
XmlNode* AddFileCParam(XmlNode* parent, Attributes attributes = {});
XmlNode* AddFileAsmParam(XmlNode* parent, Attributes attributes = {});
