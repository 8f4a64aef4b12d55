/*
 * This file forwards the C functions written into a plug-in table to the most recently constructed
 * FakeHost, through `current_host`, which the destructor clears. The lengths those functions are
 * given are ignored: the output text is used up to its null, and the flag passed to
 * GetOrCreateChild is dropped.
 */
#include "testing/fake_host.h"

#include "abi/interface.h"
#include "abi/xml_node.h"
#include "testing/test_tree.h"

namespace {

FakeHost* current_host = nullptr;

extern "C" void FakeReplaceNode(XmlNode* live, XmlNode* copy) {
  current_host->ReplaceNode(live, copy);
}

extern "C" XmlNode* FakeGetOrCreateChild(XmlNode* parent, const char* name, int32_t) {
  return current_host->GetOrCreateChild(parent, name);
}

extern "C" void FakeWriteOutput(const char* text, int32_t) { current_host->WriteOutput(text); }

}  // namespace

FakeHost::FakeHost() { current_host = this; }

void FakeHost::ReplaceNode(XmlNode* live, XmlNode* copy) {
  // A replacement is counted even when live and copy are the same node.
  ++replacements;
  if (live == copy) return;
  // The copy's attributes are only added to or overwrite the live node's; attributes that only the
  // live node has are kept.
  for (XmlAttribute* a = copy->FirstAttribute(); a != nullptr; a = copy->NextAttribute(a)) {
    live->SetAttribute(a->name.c_str(), a->value.c_str());
  }
}

XmlNode* FakeHost::GetOrCreateChild(XmlNode* parent, const char* name) {
  // The name is recorded whether the child is found or created.
  created.push_back(name);
  if (XmlNode* child = parent->FindChild(name)) return child;
  return AddChild(parent, name);
}

FakeHost::~FakeHost() { current_host = nullptr; }

void FakeHost::Install(void** plugin_table) {
  plugin_table[kSlotReplaceNode] = reinterpret_cast<void*>(&FakeReplaceNode);
  plugin_table[kSlotGetOrCreateChild] = reinterpret_cast<void*>(&FakeGetOrCreateChild);
  plugin_table[kSlotWriteOutput] = reinterpret_cast<void*>(&FakeWriteOutput);
}
