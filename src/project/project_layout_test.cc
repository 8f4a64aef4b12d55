/*
 * Tests the project-tree helpers on small trees built with AddChild. The tests cover configuration
 * lookup by Name, finding the Files element and the root, the order in which files are walked
 * through nested groups, and which ancestor's IncBld decides whether a file is built.
 */
#include "project/project_layout.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "abi/xml_node.h"
#include "testing/test_tree.h"

namespace {

// RelativePath is the value the walk test records to check visiting order.
XmlNode* AddFile(XmlNode* parent, const char* path) {
  XmlNode* file = AddChild(parent, kFileElement);
  file->SetAttribute("RelativePath", path);
  return file;
}

// A null value creates a section with no IncBld key, which exercises the rule that an absent value
// reads as 0.
void SetIncBld(XmlNode* element, const char* value) {
  XmlNode* section = AddChild(element, "SDCC_FileCfg");
  if (value != nullptr) section->SetAttribute("IncBld", value);
  section->SetAttribute("UseLocl", "2");
}

// Only Name is matched, so the element called "Other" is found first. Unnamed children are
// skipped, and the comparison is case-sensitive, so "debug" finds nothing.
TEST(ProjectLayoutTest, FindConfigurationSkipsUnnamedAndTakesFirstMatch) {
  XmlNode root(kProjectElement);
  EXPECT_EQ(nullptr, FindConfiguration(&root, "Debug"));
  XmlNode* configurations = AddChild(&root, kConfigurationsElement);
  AddChild(configurations, kConfigurationElement);  // no Name
  XmlNode* first = AddChild(configurations, "Other", {{"Name", "Debug"}});
  AddChild(configurations, kConfigurationElement, {{"Name", "Debug"}});
  XmlNode* release = AddChild(configurations, kConfigurationElement, {{"Name", "Release"}});
  EXPECT_EQ(first, FindConfiguration(&root, "Debug"));
  EXPECT_EQ(release, FindConfiguration(&root, "Release"));
  EXPECT_EQ(nullptr, FindConfiguration(&root, "debug"));
  EXPECT_EQ(nullptr, FindConfiguration(&root, ""));
  EXPECT_EQ(nullptr, FindConfiguration(&root, nullptr));
  EXPECT_EQ(nullptr, FindConfiguration(nullptr, "Debug"));
}

TEST(ProjectLayoutTest, FilesElementAndRoot) {
  XmlNode root(kProjectElement);
  EXPECT_EQ(nullptr, FindFilesElement(&root));
  EXPECT_EQ(nullptr, FindFilesElement(nullptr));
  XmlNode* files = AddChild(&root, kFilesElement);
  // A second Files element is added to show that the first one is returned.
  AddChild(&root, kFilesElement);
  XmlNode* file = AddFile(AddChild(files, kFilterElement), "a.c");
  EXPECT_EQ(files, FindFilesElement(&root));
  EXPECT_EQ(&root, RootOf(file));
  EXPECT_EQ(&root, RootOf(&root));
  EXPECT_EQ(nullptr, RootOf(nullptr));
}

TEST(ProjectLayoutTest, WalkVisitsFilesInDocumentOrderThroughNestedGroups) {
  XmlNode files(kFilesElement);
  AddFile(&files, "a.c");
  XmlNode* outer = AddChild(&files, kFilterElement, {{"Name", "outer"}});
  SetIncBld(outer, "2");
  XmlNode* middle = AddChild(outer, kFilterElement, {{"Name", "middle"}});
  AddFile(outer, "c.c");
  XmlNode* inner = AddChild(middle, kFilterElement, {{"Name", "inner"}});
  AddFile(inner, "deep.c");
  AddFile(middle, "b.c");
  XmlNode* other = AddChild(&files, "Folder");
  AddFile(other, "skipped.c");
  AddFile(&files, "d.asm");

  std::vector<std::string> seen;
  WalkFiles(&files, [&](XmlNode* file) { seen.push_back(file->GetAttribute("RelativePath")); });
  EXPECT_EQ((std::vector<std::string>{"a.c", "deep.c", "b.c", "c.c", "d.asm"}), seen);
  // A null Files element visits nothing.
  WalkFiles(nullptr, [&](XmlNode*) { FAIL(); });
}

TEST(ProjectLayoutTest, InclusionRule) {
  struct Case {
    const char* file;   // IncBld of the file's own section; "-" for no section
    const char* inner;  // of the inner group
    const char* outer;  // of the outer group
    bool included;
  };
  const Case cases[] = {
      {"-", "-", "-", true},
      {"2", "2", "2", true},
      {"2", "-", "0", false},  // the group decides
      {"1", "-", "0", true},  // the file's own 1 wins over the group's 0
      {"2", "1", "0", true},   // the innermost deciding level wins
      {"0", "1", "1", false},
      {nullptr, "1", "1", false},  // a section without IncBld reads as 0
      {"", "-", "-", false},
      {"2,x", "-", "-", true},
  };
  // Each case builds outer, inner and file levels; "-" leaves a level without a section. "2,x"
  // reads as 2 and defers, and an empty value does not, so it excludes the file.
  for (const Case& c : cases) {
    XmlNode files(kFilesElement);
    XmlNode* outer = AddChild(&files, kFilterElement, {{"Name", "outer"}});
    XmlNode* inner = AddChild(outer, kFilterElement, {{"Name", "inner"}});
    XmlNode* file = AddFile(inner, "main.c");
    // A null value still creates a section, so SetIncBld can make one without IncBld.
    auto set = [](XmlNode* element, const char* value) {
      if (value == nullptr || std::string(value) != "-") SetIncBld(element, value);
    };
    set(file, c.file);
    set(inner, c.inner);
    set(outer, c.outer);
    EXPECT_EQ(c.included, IsIncludedInBuild(file))
        << (c.file ? c.file : "null") << " " << c.inner << " " << c.outer;
  }
}

}  // namespace
