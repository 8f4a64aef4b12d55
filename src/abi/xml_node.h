// The project tree's element, attribute and string. The host and the plug-in share XmlNode
// objects, so the field order and kinds below are part of the binary interface.
#pragma once

#include <cstdint>
#include <new>
#include <string>

// The host is built with the Microsoft compiler, whose member functions on 32-bit Windows
// take `this` in ECX and pop their own arguments. The node's one virtual slot must be called
// that way from either side; elsewhere member functions have only the one convention.
#if defined(_M_IX86) || (defined(_WIN32) && defined(__i386__))
#define XML_NODE_THISCALL __thiscall
#else
#define XML_NODE_THISCALL
#endif

class XmlString {
 public:
  XmlString() = default;
  explicit XmlString(const char* text) { Set(text); }
  XmlString(const XmlString& other) { Set(other.buffer_); }
  XmlString& operator=(const XmlString& other);
  ~XmlString() { Release(); }

  // A null text unsets the string; the empty text leaves it set with capacity 1.
  void Set(const char* text);
  void Release();

  bool IsSet() const { return capacity_ != 0; }
  const char* c_str() const { return buffer_ ? buffer_ : ""; }
  const char* data() const { return buffer_; }
  uint32_t capacity() const { return capacity_; }
  uint32_t length() const { return length_; }

  // Both must be set and hold the same bytes; an unset string equals nothing.
  bool Equals(const char* text) const;
  bool Equals(const XmlString& other) const;

 private:
  char* buffer_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t length_ = 0;
};

struct XmlAttribute {
  XmlString name;
  XmlString value;
  XmlAttribute* previous;
  XmlAttribute* next;
};

// The vtable has one slot, laid out as the Microsoft compiler lays out a scalar deleting
// destructor: Destroy(flags) runs the destructor and, when bit 0 of flags is set, frees the
// node. A C++ virtual destructor would not do: g++ puts two slots there. So the destructor is
// not virtual, and `delete node` is routed through the slot, so that a node the host made is
// taken apart by the host's own code.
class XmlNode {
 public:
  explicit XmlNode(const char* name);
  // For a node whose type is known (one on the stack); everything else goes through Destroy.
  ~XmlNode();
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  // Returns the node, as the scalar deleting destructor does.
  virtual void* XML_NODE_THISCALL Destroy(uint32_t flags);
  void operator delete(XmlNode* node, std::destroying_delete_t) { node->Destroy(kFreeNode); }
  static constexpr uint32_t kFreeNode = 1;

  void AppendChild(XmlNode* child);
  XmlNode* FindChild(const char* name) const;
  XmlString Name() const { return name_; }
  const char* NameText() const { return name_.c_str(); }
  bool NameIs(const char* name) const { return name_.Equals(name); }

  const char* GetAttribute(const char* key) const;
  const char* GetAttributeInt(const char* key, int32_t* value) const;
  const char* GetAttributeDouble(const char* key, double* value) const;
  // The value of key, or the fallback when the node has no such key.
  int32_t GetAttributeInt(const char* key, int32_t fallback) const;
  std::string GetAttributeText(const char* key, const char* fallback = "") const;
  void SetAttribute(const char* key, const char* value);
  void SetAttributeInt(const char* key, int32_t value);
  void SetAttributeDouble(const char* key, double value);

  // Deep, detached copy owned by the caller; null when allocation fails.
  XmlNode* Clone() const;

  // Iteration: FirstAttribute(), then NextAttribute() until null.
  XmlAttribute* FirstAttribute() const { return NextAttribute(&head_); }
  XmlAttribute* NextAttribute(const XmlAttribute* current) const;

  // Appends an attribute without looking for an existing one of the same name; the host uses
  // it to load a tree exactly as stored.
  void AppendAttribute(const char* key, const char* value);

  // Unlinks the child from this node without destroying it (host use).
  void RemoveChild(XmlNode* child);

  int32_t tag() const { return tag_; }
  void set_tag(int32_t tag) { tag_ = tag; }
  XmlNode* parent() const { return parent_; }
  XmlNode* first_child() const { return first_child_; }
  XmlNode* last_child() const { return last_child_; }
  XmlNode* previous_sibling() const { return previous_sibling_; }
  XmlNode* next_sibling() const { return next_sibling_; }

 private:
  XmlAttribute* FindAttribute(const char* key) const;

  XmlString name_;
  int32_t tag_ = 0;
  XmlNode* parent_ = nullptr;
  XmlNode* first_child_ = nullptr;
  XmlNode* last_child_ = nullptr;
  XmlNode* previous_sibling_ = nullptr;
  XmlNode* next_sibling_ = nullptr;
  mutable XmlAttribute head_;
};
