#include "project/project_layout.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "abi/xml_node.h"

namespace {

XmlNode* Add(XmlNode* parent, const char* name, const char* name_attribute = nullptr) {
  auto* child = new XmlNode(name);
  if (name_attribute != nullptr) child->SetAttribute("Name", name_attribute);
  parent->AppendChild(child);
  return child;
}

XmlNode* AddFile(XmlNode* parent, const char* path) {
  XmlNode* file = Add(parent, kFileElement);
  file->SetAttribute("RelativePath", path);
  return file;
}

void SetIncBld(XmlNode* element, const char* value) {
  XmlNode* section = Add(element, "SDCC_FileCfg");
  if (value != nullptr) section->SetAttribute("IncBld", value);
  section->SetAttribute("UseLocl", "2");
}

TEST(ProjectLayoutTest, FindConfigurationSkipsUnnamedAndTakesFirstMatch) {
  XmlNode root(kProjectElement);
  EXPECT_EQ(nullptr, FindConfiguration(&root, "Debug"));
  XmlNode* configurations = Add(&root, kConfigurationsElement);
  Add(configurations, kConfigurationElement);  // no Name
  XmlNode* first = Add(configurations, "Other", "Debug");
  Add(configurations, kConfigurationElement, "Debug");
  XmlNode* release = Add(configurations, kConfigurationElement, "Release");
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
  XmlNode* files = Add(&root, kFilesElement);
  Add(&root, kFilesElement);
  XmlNode* file = AddFile(Add(files, kFilterElement), "a.c");
  EXPECT_EQ(files, FindFilesElement(&root));
  EXPECT_EQ(&root, RootOf(file));
  EXPECT_EQ(&root, RootOf(&root));
  EXPECT_EQ(nullptr, RootOf(nullptr));
}

TEST(ProjectLayoutTest, WalkVisitsFilesInDocumentOrderThroughNestedGroups) {
  XmlNode files(kFilesElement);
  AddFile(&files, "a.c");
  XmlNode* outer = Add(&files, kFilterElement, "outer");
  SetIncBld(outer, "2");
  XmlNode* middle = Add(outer, kFilterElement, "middle");
  AddFile(outer, "c.c");
  XmlNode* inner = Add(middle, kFilterElement, "inner");
  AddFile(inner, "deep.c");
  AddFile(middle, "b.c");
  XmlNode* other = Add(&files, "Folder");
  AddFile(other, "skipped.c");
  AddFile(&files, "d.asm");

  std::vector<std::string> seen;
  WalkFiles(&files, [&](XmlNode* file) { seen.push_back(file->GetAttribute("RelativePath")); });
  EXPECT_EQ((std::vector<std::string>{"a.c", "deep.c", "b.c", "c.c", "d.asm"}), seen);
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
  for (const Case& c : cases) {
    XmlNode files(kFilesElement);
    XmlNode* outer = Add(&files, kFilterElement, "outer");
    XmlNode* inner = Add(outer, kFilterElement, "inner");
    XmlNode* file = AddFile(inner, "main.c");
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
