/*
 * Tests XmlString and XmlNode: null, empty and missing texts, numeric getters and setters,
 * attribute order, child lookup, Clone and destruction. Replacement global operator new and delete
 * let a test record which blocks are freed. A derived node that counts its Destroy calls checks
 * that destroying a tree reaches each node through its own slot. One test calls the destroy slot
 * straight from the vtable, as the host does.
 */
#include "abi/xml_node.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {
// The blocks operator delete was handed while a test watched (room reserved beforehand).
std::vector<void*>* freed = nullptr;
}  // namespace

// Counts what is freed, so that a test can see a node's memory go back. Both halves use
// malloc and free, which the compiler cannot see when it pairs calls up.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// A block is recorded only while a test has set freed; it is then released with free, matching the
// malloc in operator new.
void operator delete(void* block) noexcept {
  if (freed != nullptr) freed->push_back(block);
  std::free(block);
}
// Forwards sized deletes so they are recorded too.
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void* operator new(std::size_t size) {
  // A zero-byte request is raised to one byte so a distinct non-null block comes back.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // Returns null on failure instead of throwing; Clone allocates through this form.
  return std::malloc(size ? size : 1);
}

namespace {

// Walks the list as callers outside the node must: FirstAttribute, then NextAttribute until null.
std::vector<std::string> AttributeNames(const XmlNode& node) {
  std::vector<std::string> names;
  for (XmlAttribute* a = node.FirstAttribute(); a != nullptr; a = node.NextAttribute(a)) {
    names.push_back(a->name.c_str());
  }
  return names;
}

std::vector<std::string> ChildNames(const XmlNode& node) {
  std::vector<std::string> names;
  for (XmlNode* c = node.first_child(); c != nullptr; c = c->next_sibling()) {
    names.push_back(c->NameText());
  }
  return names;
}

TEST(XmlStringTest, NullUnsetsAndEmptyStaysSet) {
  XmlString text("abc");
  // Capacity 4 for "abc" counts the terminator.
  EXPECT_EQ(4u, text.capacity());
  EXPECT_EQ(3u, text.length());
  text.Set("");
  EXPECT_TRUE(text.IsSet());
  EXPECT_EQ(1u, text.capacity());
  EXPECT_EQ(0u, text.length());
  text.Set(nullptr);
  EXPECT_FALSE(text.IsSet());
  // data() shows the buffer itself is null after unsetting, while c_str() would still give "".
  EXPECT_EQ(nullptr, text.data());
  EXPECT_EQ(0u, text.length());
  // An unset string equals nothing, not even another unset string.
  XmlString other;
  EXPECT_FALSE(text.Equals(other));
  // An unset string also fails against the empty text, so Equals tells unset apart from empty.
  EXPECT_FALSE(text.Equals(""));
  XmlString copy(XmlString("x"));
  // Self-assignment must leave the text in place.
  copy = copy;
  EXPECT_STREQ("x", copy.c_str());
}

TEST(XmlNodeTest, GetAttributeMissingNullAndEmpty) {
  XmlNode node("File");
  // A null value still creates the key, with an unset value.
  node.SetAttribute("Null", nullptr);
  node.SetAttribute("Empty", "");
  node.SetAttribute("Set", "v");
  EXPECT_EQ(nullptr, node.GetAttribute("Missing"));
  EXPECT_EQ(nullptr, node.GetAttribute(nullptr));
  ASSERT_NE(nullptr, node.GetAttribute("Null"));
  EXPECT_STREQ("", node.GetAttribute("Null"));
  EXPECT_STREQ("", node.GetAttribute("Empty"));
  // Setting an existing key to null unsets it; it still reads as the empty text.
  node.SetAttribute("Set", nullptr);
  ASSERT_NE(nullptr, node.GetAttribute("Set"));
  EXPECT_STREQ("", node.GetAttribute("Set"));
}

TEST(XmlNodeTest, NumericGetters) {
  XmlNode node("SDCC_AsmParam");
  node.SetAttribute("Language", "2,2,2,2");
  node.SetAttribute("Word", "abc");
  node.SetAttribute("CLK", "11.0592");
  int32_t value = -1;
  // Returns the text and writes atoi's value: 2 from "2,2,2,2", 0 from "abc", and 0 for a missing
  // key, where the text is null.
  EXPECT_STREQ("2,2,2,2", node.GetAttributeInt("Language", &value));
  EXPECT_EQ(2, value);
  EXPECT_STREQ("abc", node.GetAttributeInt("Word", &value));
  EXPECT_EQ(0, value);
  value = -1;
  EXPECT_EQ(nullptr, node.GetAttributeInt("Missing", &value));
  EXPECT_EQ(0, value);
  // A null out pointer is allowed; only the text comes back.
  EXPECT_STREQ("2,2,2,2", node.GetAttributeInt("Language", nullptr));
  double clock = -1;
  EXPECT_STREQ("11.0592", node.GetAttributeDouble("CLK", &clock));
  EXPECT_DOUBLE_EQ(11.0592, clock);
  EXPECT_EQ(nullptr, node.GetAttributeDouble("Missing", &clock));
  EXPECT_EQ(0.0, clock);
}

TEST(XmlNodeTest, NumericSetters) {
  XmlNode node("Configuration");
  node.SetAttributeDouble("CLK", 16.0);
  // "-2147483648" is 11 characters, the longest an int32 gives.
  node.SetAttributeInt("Min", INT32_MIN);
  node.SetAttributeDouble("Huge", 1e308);
  EXPECT_STREQ("16.000000", node.GetAttribute("CLK"));
  EXPECT_STREQ("-2147483648", node.GetAttribute("Min"));
  // The largest double needs 309 digits before the six decimals; nothing may be cut off.
  EXPECT_EQ(316u, std::string(node.GetAttribute("Huge")).size());
}

TEST(XmlNodeTest, ReplaceKeepsPositionAndNewKeysGoLast) {
  XmlNode node("SDCC_CParam");
  node.SetAttribute("A", "1");
  node.SetAttribute("B", "2");
  node.SetAttribute("C", "3");
  // Replacing A keeps it first, and D, a new key, goes last.
  node.SetAttribute("A", "9");
  node.SetAttribute("D", "4");
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D"}), AttributeNames(node));
  EXPECT_STREQ("9", node.GetAttribute("A"));
  XmlNode empty("E");
  EXPECT_EQ(nullptr, empty.FirstAttribute());
}

TEST(XmlNodeTest, FindChildEmptyVersusNullName) {
  XmlNode root("Root");
  // A null name leaves the node's name unset, which no FindChild call matches, while "" is a set
  // name that FindChild("") finds.
  auto* unnamed = new XmlNode(nullptr);
  auto* empty = new XmlNode("");
  auto* first = new XmlNode("File");
  auto* second = new XmlNode("File");
  root.AppendChild(unnamed);
  root.AppendChild(empty);
  root.AppendChild(first);
  root.AppendChild(second);
  EXPECT_EQ(empty, root.FindChild(""));
  EXPECT_EQ(nullptr, root.FindChild(nullptr));
  EXPECT_EQ(first, root.FindChild("File"));
  // Names compare byte for byte, so case matters.
  EXPECT_EQ(nullptr, root.FindChild("file"));
  // Lookup covers direct children only; first has none.
  EXPECT_EQ(nullptr, first->FindChild("File"));
  EXPECT_EQ(&root, second->parent());
  EXPECT_EQ(first, second->previous_sibling());
  EXPECT_EQ(nullptr, second->next_sibling());
  EXPECT_EQ(unnamed, root.first_child());
  EXPECT_EQ(second, root.last_child());
  EXPECT_FALSE(unnamed->Name().IsSet());
}

TEST(XmlNodeTest, CloneIsDeepDetachedAndCollapsesDuplicates) {
  XmlNode parent("Files");
  auto* source = new XmlNode("Filter");
  parent.AppendChild(source);
  source->set_tag(7);
  // AppendAttribute lets the source hold two Name attributes, which SetAttribute would merge.
  source->AppendAttribute("Name", "first");
  source->AppendAttribute("Rebuild", "1");
  source->AppendAttribute("Name", "second");
  source->AppendAttribute("Unset", nullptr);
  auto* a = new XmlNode("File");
  a->SetAttribute("RelativePath", "a.c");
  source->AppendChild(a);
  source->AppendChild(new XmlNode("SDCC_FileCfg"));
  // A null-named child checks that Clone keeps an unset name unset.
  source->AppendChild(new XmlNode(nullptr));

  XmlNode* copy = source->Clone();
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(nullptr, copy->parent());
  EXPECT_EQ(7, copy->tag());
  EXPECT_STREQ("Filter", copy->NameText());
  // The later value lands in the place of the first attribute of that name.
  EXPECT_EQ((std::vector<std::string>{"Name", "Rebuild", "Unset"}), AttributeNames(*copy));
  EXPECT_STREQ("second", copy->GetAttribute("Name"));
  EXPECT_STREQ("", copy->GetAttribute("Unset"));
  EXPECT_EQ((std::vector<std::string>{"File", "SDCC_FileCfg", ""}), ChildNames(*copy));
  // The clone of the null-named child stays unset rather than taking the "" its constructor was
  // given.
  EXPECT_FALSE(copy->last_child()->Name().IsSet());
  // The children are new nodes, parented to the copy.
  EXPECT_NE(a, copy->first_child());
  EXPECT_EQ(copy, copy->first_child()->parent());
  EXPECT_STREQ("a.c", copy->first_child()->GetAttribute("RelativePath"));

  copy->SetAttribute("Name", "changed");
  copy->first_child()->SetAttribute("RelativePath", "b.c");
  // delete goes through the destroying operator delete to Destroy and frees the copy's whole
  // subtree; the checks below show the source untouched.
  delete copy;
  // The source still holds both Name attributes, and the first one keeps its value.
  EXPECT_EQ((std::vector<std::string>{"Name", "Rebuild", "Name", "Unset"}),
            AttributeNames(*source));
  EXPECT_STREQ("first", source->GetAttribute("Name"));
  EXPECT_STREQ("a.c", a->GetAttribute("RelativePath"));
  EXPECT_EQ(&parent, source->parent());
}

// A node of another type, as the host's would be: destroying the tree must reach each
// node through its own slot.
class CountedNode : public XmlNode {
 public:
  CountedNode(const char* name, int* destroyed) : XmlNode(name), destroyed_(destroyed) {}
  // Counts each call, then defers to the base, so the node is still destroyed and freed.
  void* XML_NODE_THISCALL Destroy(uint32_t flags) override {
    ++*destroyed_;
    return XmlNode::Destroy(flags);
  }

 private:
  int* destroyed_;
};

TEST(XmlNodeTest, DestroyFreesEveryDescendantOnce) {
  int destroyed = 0;
  auto* root = new CountedNode("HalvardProject", &destroyed);
  XmlNode* level = root;
  // Each of four levels adds a Filter, which becomes the next level, and a File: the root plus 4 ×
  // 2 gives 9 nodes.
  for (int depth = 0; depth < 4; ++depth) {
    auto* left = new CountedNode("Filter", &destroyed);
    left->SetAttribute("Name", "g");
    level->AppendChild(left);
    level->AppendChild(new CountedNode("File", &destroyed));
    level = left;
  }
  // The cast selects XmlNode's destroying delete, which calls the virtual Destroy, so the root is
  // counted through its override as well.
  delete static_cast<XmlNode*>(root);
  // Nine calls show that each node was destroyed once, each child reached through its slot from
  // its parent's destructor.
  EXPECT_EQ(9, destroyed);
}

// How the Microsoft-built host destroys a node: the first word of the object is the vtable,
// its first entry the destroy slot, called with `this` and the flag.
typedef void* (XML_NODE_THISCALL* DestroySlot)(XmlNode* node, uint32_t flags);
void* DestroyThroughTheVtable(XmlNode* node, uint32_t flags) {
  // Reads the object's first word as the vtable pointer and calls entry 0 with the node and flag,
  // the form the host uses.
  DestroySlot* vtable = *reinterpret_cast<DestroySlot**>(node);
  return vtable[0](node, flags);
}

TEST(XmlNodeTest, TheVtablesOneSlotDestroysAndFreesOnlyWhenAsked) {
  std::vector<void*> blocks;
  // Room is reserved before recording starts, so push_back never reallocates and frees a block
  // while blocks are being recorded.
  blocks.reserve(64);
  freed = &blocks;
  auto* node = new XmlNode("File");
  node->SetAttribute("RelativePath", "a.c");
  auto* child = new XmlNode("SDCC_FileCfg");
  node->AppendChild(child);
  // Flag 1 frees both the node and its child and still returns the node's address.
  EXPECT_EQ(DestroyThroughTheVtable(node, 1), node);
  // Recording stops before the checks, so blocks freed by the test framework are not added.
  freed = nullptr;
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), node), blocks.end());
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), child), blocks.end());

  // Flag 0: the subtree goes, the node's own memory stays the caller's.
  alignas(XmlNode) unsigned char storage[sizeof(XmlNode)];
  // The node lives in stack storage, which must never reach operator delete.
  auto* placed = new (storage) XmlNode("Files");
  child = new XmlNode("File");
  placed->AppendChild(child);
  blocks.clear();
  freed = &blocks;
  // With flag 0 the destructor still frees the child, but the node's own storage is left alone.
  EXPECT_EQ(DestroyThroughTheVtable(placed, 0), placed);
  freed = nullptr;
  EXPECT_EQ(std::find(blocks.begin(), blocks.end(), placed), blocks.end());
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), child), blocks.end());
}

TEST(XmlNodeTest, RemoveChildUnlinks) {
  XmlNode root("Root");
  auto* a = new XmlNode("A");
  auto* b = new XmlNode("B");
  auto* c = new XmlNode("C");
  root.AppendChild(a);
  root.AppendChild(b);
  root.AppendChild(c);
  // Removing the middle child relinks its neighbours, and the first and last pointers stay as they
  // were.
  root.RemoveChild(b);
  EXPECT_EQ((std::vector<std::string>{"A", "C"}), ChildNames(root));
  EXPECT_EQ(nullptr, b->parent());
  EXPECT_EQ(a, c->previous_sibling());
  // b is detached and now belongs to the test; root's destructor frees only a and c.
  delete b;
}

}  // namespace

TEST(XmlNodeTest, ReadersWithAFallbackGiveItOnlyForAMissingKey) {
  XmlNode node("N");
  node.SetAttribute("Zero", "0");
  node.SetAttribute("Empty", "");
  EXPECT_EQ(7, node.GetAttributeInt("Missing", 7));
  // A stored "0" gives 0, not the fallback, and an empty value gives "", not "none".
  EXPECT_EQ(0, node.GetAttributeInt("Zero", 7));
  EXPECT_EQ("none", node.GetAttributeText("Missing", "none"));
  EXPECT_EQ("", node.GetAttributeText("Empty", "none"));
}
