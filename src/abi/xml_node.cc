/*
 * XmlString owns a heap copy of its text, and XmlNode keeps its children in a doubly linked
 * sibling list with first and last pointers. A node's attributes sit in a circular doubly linked
 * list anchored at the head_ sentinel. Attribute readers go through FindAttribute, which returns
 * the first attribute with a matching name; SetAttribute replaces that one in place or appends a
 * new one. A node owns its children and attributes: the destructor deletes attributes directly but
 * reaches each child through its Destroy slot. Clone builds a detached copy from SetAttribute and
 * AppendChild.
 */
#include "abi/xml_node.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Self-assignment is skipped; otherwise Set copies the other's text, and an unset other leaves
// this one unset too.
XmlString& XmlString::operator=(const XmlString& other) {
  if (this != &other) Set(other.buffer_);
  return *this;
}

void XmlString::Release() {
  delete[] buffer_;
  buffer_ = nullptr;
  capacity_ = 0;
  length_ = 0;
}

void XmlString::Set(const char* text) {
  // Passing the string's own buffer keeps it as it is, with no new allocation.
  if (text == buffer_ && text != nullptr) return;
  if (text == nullptr) {
    Release();
    return;
  }
  size_t length = std::strlen(text);
  // The copy is made before Release frees the old buffer, so a text inside that buffer is still
  // read intact; "abc" gives capacity 4 and length 3.
  char* block = new char[length + 1];
  std::memcpy(block, text, length + 1);
  Release();
  buffer_ = block;
  // Capacity counts the terminator, so the empty text gets capacity 1 and stays set, while only
  // Release brings it to 0.
  capacity_ = static_cast<uint32_t>(length + 1);
  length_ = static_cast<uint32_t>(length);
}

bool XmlString::Equals(const char* text) const {
  // A null text or an unset string compares unequal, so FindChild and FindAttribute never match an
  // unnamed node or attribute.
  return IsSet() && text != nullptr && std::strcmp(buffer_, text) == 0;
}

bool XmlString::Equals(const XmlString& other) const {
  return other.IsSet() && Equals(other.buffer_);
}

XmlNode::XmlNode(const char* name) : name_(name) {
  // An empty attribute list is the sentinel pointing at itself; every attribute loop stops when it
  // comes back to head_.
  head_.previous = &head_;
  head_.next = &head_;
  // The layout the host was built against, in the 32-bit build it runs (here, inside a member,
  // because the fields are private).
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
#if UINTPTR_MAX == 0xFFFFFFFFu
  static_assert(sizeof(XmlString) == 12);
  static_assert(offsetof(XmlAttribute, value) == 12);
  static_assert(offsetof(XmlAttribute, previous) == 24);
  static_assert(offsetof(XmlAttribute, next) == 28);
  static_assert(sizeof(XmlAttribute) == 32);
  static_assert(offsetof(XmlNode, name_) == 4);  // after the vtable pointer
  static_assert(offsetof(XmlNode, tag_) == 16);
  static_assert(offsetof(XmlNode, parent_) == 20);
  static_assert(offsetof(XmlNode, first_child_) == 24);
  static_assert(offsetof(XmlNode, last_child_) == 28);
  static_assert(offsetof(XmlNode, previous_sibling_) == 32);
  static_assert(offsetof(XmlNode, next_sibling_) == 36);
  static_assert(offsetof(XmlNode, head_) == 40);
  static_assert(sizeof(XmlNode) == 72);
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

void* XML_NODE_THISCALL XmlNode::Destroy(uint32_t flags) {
  // The destructor runs in both cases, so the subtree always goes; only bit 0 returns the node's
  // own memory, and the address is returned either way.
  this->~XmlNode();
  if (flags & kFreeNode) ::operator delete(this);
  return this;
}

XmlNode::~XmlNode() {
  XmlAttribute* attribute = head_.next;
  while (attribute != &head_) {
    XmlAttribute* next = attribute->next;
    delete attribute;
    attribute = next;
  }
  // Leaves the sentinel and child links describing an empty node once the destructor has run.
  head_.next = head_.previous = &head_;
  XmlNode* child = first_child_;
  while (child != nullptr) {
    // The next sibling is read first, because destroying the child frees the memory holding that
    // link.
    XmlNode* next = child->next_sibling_;
    child->Destroy(kFreeNode);  // its own type's slot: a child may be the host's
    child = next;
  }
  first_child_ = last_child_ = nullptr;
}

void XmlNode::AppendChild(XmlNode* child) {
  if (child == nullptr) return;
  // The child's old parent and siblings are not unlinked here, so a node must be detached with
  // RemoveChild before it is appended elsewhere.
  child->parent_ = this;
  child->previous_sibling_ = last_child_;
  child->next_sibling_ = nullptr;
  if (first_child_ == nullptr) {
    first_child_ = child;
  } else {
    last_child_->next_sibling_ = child;
  }
  last_child_ = child;
}

void XmlNode::RemoveChild(XmlNode* child) {
  // A node that is not this node's child is ignored, so this node's lists stay untouched.
  if (child == nullptr || child->parent_ != this) return;
  if (child->previous_sibling_) child->previous_sibling_->next_sibling_ = child->next_sibling_;
  else first_child_ = child->next_sibling_;
  if (child->next_sibling_) child->next_sibling_->previous_sibling_ = child->previous_sibling_;
  else last_child_ = child->previous_sibling_;
  // The removed node keeps its children and attributes; the caller now owns it and must delete it.
  child->parent_ = child->previous_sibling_ = child->next_sibling_ = nullptr;
}

XmlNode* XmlNode::FindChild(const char* name) const {
  if (name == nullptr) return nullptr;
  for (XmlNode* child = first_child_; child != nullptr; child = child->next_sibling_) {
    // When names repeat, the first child in sibling order wins.
    if (child->name_.Equals(name)) return child;
  }
  return nullptr;
}

XmlAttribute* XmlNode::FindAttribute(const char* key) const {
  if (key == nullptr) return nullptr;
  for (XmlAttribute* a = head_.next; a != &head_; a = a->next) {
    if (a->name.Equals(key)) return a;
  }
  return nullptr;
}

XmlAttribute* XmlNode::NextAttribute(const XmlAttribute* current) const {
  // Null once the next link reaches the sentinel; FirstAttribute passes the sentinel itself, so an
  // empty list gives null at once.
  if (current == nullptr || current->next == &head_) return nullptr;
  return current->next;
}

const char* XmlNode::GetAttribute(const char* key) const {
  XmlAttribute* attribute = FindAttribute(key);
  if (attribute == nullptr) return nullptr;
  // An attribute whose value was set to null still exists and reads as "" through c_str, so null
  // here means only that no attribute has that name.
  return attribute->value.c_str();
}

int32_t XmlNode::GetAttributeInt(const char* key, int32_t fallback) const {
  const char* text = GetAttribute(key);
  // atoi reads only leading digits: "2,2,2,2" gives 2 and "abc" gives 0; the fallback applies only
  // to a missing key.
  return text ? std::atoi(text) : fallback;
}

std::string XmlNode::GetAttributeText(const char* key, const char* fallback) const {
  const char* text = GetAttribute(key);
  return text ? text : fallback;
}

const char* XmlNode::GetAttributeInt(const char* key, int32_t* value) const {
  const char* text = GetAttribute(key);
  // A missing key writes 0 and returns null, so the returned text tells a missing key from a
  // stored "0".
  if (value != nullptr) *value = text ? std::atoi(text) : 0;
  return text;
}

const char* XmlNode::GetAttributeDouble(const char* key, double* value) const {
  const char* text = GetAttribute(key);
  if (value != nullptr) *value = text ? std::atof(text) : 0.0;
  return text;
}

void XmlNode::SetAttribute(const char* key, const char* value) {
  if (key == nullptr) return;
  // Replacing keeps the attribute's place in the list; only a new name goes to the end.
  if (XmlAttribute* existing = FindAttribute(key)) {
    existing->value.Set(value);
    return;
  }
  AppendAttribute(key, value);
}

void XmlNode::AppendAttribute(const char* key, const char* value) {
  if (key == nullptr) return;
  // Linked between the last attribute and the sentinel, that is at the end, even if the name is
  // already there.
  auto* attribute = new XmlAttribute{XmlString(key), XmlString(value), head_.previous, &head_};
  head_.previous->next = attribute;
  head_.previous = attribute;
}

void XmlNode::SetAttributeInt(const char* key, int32_t value) {
  char text[16];
  // 16 bytes hold the longest int32, "-2147483648", with its terminator.
  std::snprintf(text, sizeof text, "%d", value);
  SetAttribute(key, text);
}

void XmlNode::SetAttributeDouble(const char* key, double value) {
  // %f prints every integer digit: 1e308 needs 309 digits, a point and six decimals, 316
  // characters plus the terminator, which fit in 352.
  char text[352];
  std::snprintf(text, sizeof text, "%f", value);
  SetAttribute(key, text);
}

XmlNode* XmlNode::Clone() const {
  // The nothrow allocation makes a failed copy return null rather than throw; the name given here
  // is replaced just below.
  XmlNode* copy = new (std::nothrow) XmlNode(name_.IsSet() ? name_.c_str() : "");
  if (copy == nullptr) return nullptr;
  // Assigning keeps an unset source name unset, which constructing from "" alone would not.
  copy->name_ = name_;
  copy->tag_ = tag_;
  // Through SetAttribute, so duplicate names on the source collapse into one.
  for (XmlAttribute* a = head_.next; a != &head_; a = a->next) {
    copy->SetAttribute(a->name.c_str(), a->value.c_str());
  }
  for (XmlNode* child = first_child_; child != nullptr; child = child->next_sibling_) {
    XmlNode* child_copy = child->Clone();
    if (child_copy == nullptr) {
      // The partial copy and the children already copied into it are freed before null is
      // reported.
      delete copy;
      return nullptr;
    }
    copy->AppendChild(child_copy);
  }
  return copy;
}
