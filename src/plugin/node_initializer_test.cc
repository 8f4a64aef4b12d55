/*
 * Tests what NodeAdded gives a new Configuration or File in the test project. A configuration
 * receives seven default sections. A file receives a FileType taken from its extension and, for
 * sources, an Output object name unique in the project. The project is handed to the make library.
 * The last test checks the link order CollectObjects builds from the same file tree.
 */
#include <gtest/gtest.h>

#include "testing/engine_test_support.h"
#include "project/file_kind.h"

namespace {

// Lists the direct children's names in document order.
std::vector<std::string> ChildNames(const XmlNode* node) {
  std::vector<std::string> names;
  for (XmlNode* c = node->first_child(); c != nullptr; c = c->next_sibling()) {
    names.push_back(c->NameText());
  }
  return names;
}

TEST(NodeAdded, ConfigurationReceivesTheSevenSectionsInOrder) {
  TestEngine t;
  t.Initialize();
  XmlNode* configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
  t.engine.NodeAdded(configuration);
  const std::vector<std::string> sections = {"SDCC_Output",   "SDCC_List",   "SDCC_User",
                                             "SDCC_CParam",   "SDCC_AsmParam", "SDCC_Linker",
                                             "SDCC_Debug"};
  // host.created records creation order, and the children must appear in that same order.
  EXPECT_EQ(t.host.created, sections);
  EXPECT_EQ(ChildNames(configuration), sections);
  EXPECT_STREQ(configuration->FindChild("SDCC_Output")->GetAttribute("OutName"),
               "0,.\\Debug\\demo");
  EXPECT_EQ(t.engine.project_root, t.root.get());
  EXPECT_EQ(t.engine.last_initialized, configuration);
}

TEST(NodeAdded, FileTypeFollowsTheExtension) {
  struct Case {
    const char* path;
    int32_t type;
    bool has_output;
  } cases[] = {
      {"src\\main.C", 1, true},    {"x.CPP", 3, true},     {"boot.asm", 2, true},
      {"boot.S", 2, true},         {"inc\\io.h", 4, false}, {"lib\\m.LIB", 10, false},
      {"libm.a", 10, false},       {"Makefile", 0, false},  {"notes.txt", 5, false},
      {"v1.2\\Makefile", 0, false},  // a dot in a folder starts no extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ClassifyPath(c.path), c.type);
    TestEngine t;
    t.Initialize();
    XmlNode* file = AddChild(t.files, "File", {{"RelativePath", c.path}});
    t.engine.NodeAdded(file);
    int32_t type = -1;
    file->GetAttributeInt("FileType", &type);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(file->GetAttribute("Output") != nullptr, c.has_output);
  }
}

TEST(NodeAdded, ObjectNamesAreUniqueInTheProject) {
  TestEngine t;
  t.Initialize();
  XmlNode* group = AddChild(t.files, "Filter", {{"Name", "more"}});
  std::vector<std::string> names;
  for (auto [parent, path] : {std::pair{t.files, "a\\x.c"}, std::pair{group, "b\\x.c"},
                              std::pair{t.files, "c\\x.asm"}, std::pair{group, "d\\X.c"},
                              std::pair{t.files, "e\\y.c"}}) {
    XmlNode* file = AddChild(parent, "File", {{"RelativePath", path}});
    t.engine.NodeAdded(file);
    names.push_back(file->GetAttribute("Output"));
  }
  // X.rel would be the same file as x.rel on Windows.
  EXPECT_EQ(names, (std::vector<std::string>{"x.rel", "x@0.rel", "x@1.rel", "X@2.rel", "y.rel"}));
}

TEST(NodeAdded, ObjectIsNamedAfterTheFileBeforeTheProjectHasAPath) {
  TestEngine t;
  // Without a project path the relative path stands in for the source, giving main.rel.
  t.Initialize(nullptr);
  XmlNode* file = AddChild(t.files, "File", {{"RelativePath", "src\\main.c"}});
  t.engine.NodeAdded(file);
  EXPECT_STREQ(file->GetAttribute("Output"), "main.rel");
}

TEST(NodeAdded, ObjectNamesOfFilesLeftOutOfTheBuildAreTaken) {
  TestEngine t;
  t.Initialize();
  XmlNode* off = AddChild(t.files, "File", {{"RelativePath", "a\\x.c"}, {"Output", "x.rel"}});
  AddChild(off, "SDCC_FileCfg", {{"IncBld", "0"}});
  XmlNode* group = AddChild(t.files, "Filter", {{"Name", "off"}});
  AddChild(group, "SDCC_FileCfg", {{"IncBld", "0"}});
  AddChild(group, "File", {{"RelativePath", "b\\x.c"}, {"Output", "x@0.rel"}});
  XmlNode* file = AddChild(t.files, "File", {{"RelativePath", "c\\x.c"}});
  t.engine.NodeAdded(file);
  EXPECT_STREQ(file->GetAttribute("Output"), "x@1.rel");
}

// A File without RelativePath and a Filter get no attributes and are not replaced. A null node is
// recorded as the last initialized node.
TEST(NodeAdded, OtherElementsAndFilesWithoutPathAreLeftAlone) {
  TestEngine t;
  t.Initialize();
  XmlNode* file = AddChild(t.files, "File");
  XmlNode* group = AddChild(t.files, "Filter", {{"Name", "g"}});
  t.engine.NodeAdded(file);
  t.engine.NodeAdded(group);
  t.engine.NodeAdded(nullptr);
  EXPECT_EQ(file->FirstAttribute(), nullptr);
  EXPECT_EQ(t.host.replacements, 0);
  EXPECT_EQ(t.engine.last_initialized, nullptr);
}

TEST(NodeAdded, HandsTheProjectToTheMakeLibrary) {
  // Static, because the lambda must capture nothing to become a plain function pointer.
  static std::vector<std::string> seen;
  static XmlNode* seen_root;
  seen.clear();
  TestEngine t;
  t.Initialize("Z:\\w\\demo.prj");
  t.engine.compiler_command = "\"Z:\\t\\sdcc\"";
  // Unary + turns the captureless lambda into a function pointer that fits the slot.
  t.engine.make_table[kMakeOpenProject] = reinterpret_cast<void*>(+[](MakeProjectInfo* info) {
    for (const ThreeWordText* text :
         {&info->compiler, &info->project_folder, &info->host_folder, &info->device_text,
          &info->toolchain_name}) {
      seen.push_back(text->text);
      EXPECT_EQ(text->length, seen.back().size());
      // Each text's size counts its terminator: length plus one.
      EXPECT_EQ(text->size, text->length + 1);
    }
    seen_root = info->root;
  });
  t.engine.NodeAdded(AddChild(t.files, "File", {{"RelativePath", "a.c"}}));
  // The project folder arrives with its trailing separator, followed by the test engine's host
  // folder and device text and the tool-chain name.
  EXPECT_EQ(seen, (std::vector<std::string>{"\"Z:\\t\\sdcc\"", "Z:\\w\\", "Z:\\host\\",
                                            "Z:\\host\\device", "SDCC"}));
  EXPECT_EQ(seen_root, t.root.get());
}

// Link order follows the tree: main.rel, then util.rel from the Filter, then the library. Skipped
// are the pathless file, the excluded off.c, the header, and noout.c, which has no Output. The
// library is listed by its relative path in both fields, and its Output attribute is ignored.
TEST(CollectObjects, LinkOrderSkipsExcludedAndPathlessFiles) {
  TestEngine t;
  t.Initialize();
  AddChild(t.files, "File", {{"RelativePath", "main.c"}, {"Output", "main.rel"}});
  AddChild(t.files, "File");  // stored without a path: skipped, not the end of the list
  XmlNode* group = AddChild(t.files, "Filter", {{"Name", "g"}});
  AddChild(group, "File", {{"RelativePath", "util.c"}, {"Output", "util.rel"}});
  XmlNode* off = AddChild(group, "File", {{"RelativePath", "off.c"}, {"Output", "off.rel"}});
  AddChild(off, "SDCC_FileCfg", {{"IncBld", "0"}});
  AddChild(t.files, "File", {{"RelativePath", "io.h"}});
  AddChild(t.files, "File", {{"RelativePath", "noout.c"}});
  AddChild(t.files, "File", {{"RelativePath", "lib\\m.lib"}, {"Output", "ignored"}});
  ObjectList objects;
  CollectObjects(t.engine, t.files, &objects);
  EXPECT_EQ(objects, (ObjectList{{"Z:\\w\\main.c", "main.rel"},
                                {"Z:\\w\\util.c", "util.rel"},
                                {"lib\\m.lib", "lib\\m.lib"}}));
}

}  // namespace
