// Building project trees in tests.
#pragma once

#include <initializer_list>
#include <utility>

#include "abi/xml_node.h"

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// Appends a child element with the given attributes and returns it (owned by parent).
XmlNode* AddChild(XmlNode* parent, const char* name, Attributes attributes = {});
