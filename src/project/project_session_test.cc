/*
 * Tests for the session's path naming and resolving, for what selecting a configuration derives,
 * for the notifications and the conversion question, and for the change level. Path tests use a
 * BuildEngine with its make library skipped; configuration tests build a small project tree with
 * ConfiguredProject.
 */
#include <gtest/gtest.h>

#include "testing/engine_test_support.h"
#include "testing/scripted_ui_services.h"
#include "testing/test_support.h"

namespace {

struct PathCase {
  const char* path;
  const char* expected;
};

TEST(ProjectPaths, MakeRelativePath) {
  BuildEngine engine(BuildEngine::MakeLibrary::kSkip);
  // Cases are relative to C:\work\p. Forward slashes are turned into backslashes first, and the
  // folder itself comes back as ".". A path on another drive, or one starting with another drive's
  // letter, is returned unchanged.
  engine.project_path = "C:\\work\\p\\demo.prj";
  const PathCase cases[] = {
      {"C:\\work\\p\\src\\a.c", ".\\src\\a.c"},
      {"C:\\work\\lib\\x.c", "..\\lib\\x.c"},
      {"C:\\work\\p2\\a.c", "..\\p2\\a.c"},  // a sibling folder sharing the name's start
      {"C:\\other\\y.c", "..\\..\\other\\y.c"},
      {"C:/work/p/src/b.c", ".\\src\\b.c"},
      {"C:\\work\\p", "."},
      {"D:\\y", "D:\\y"},
      {"X:\\copy\\C:\\work\\p\\a.c", "X:\\copy\\C:\\work\\p\\a.c"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(engine.MakeRelativePath(c.path), c.expected) << c.path;

  // A project path without a backslash turns relative naming off, so an absolute path is returned
  // as given.
  engine.project_path = "demo.prj";
  EXPECT_EQ(engine.MakeRelativePath("C:\\a.c"), "C:\\a.c");
}

// One header, three ways there: inside the project, through a link to the project's folder,
// through the link's parent. With the links resolved all three get the one name.
TEST(ProjectPaths, MakeRelativePathResolvesLinkedFoldersFirst) {
  test_support::TestFolder folder{"pravex-paths"};
  ASSERT_FALSE(folder.posix().empty());
  folder.Write("work/p/include/board.h", "");
  if (!test_support::MakeFolderLink(folder.Path("work"), folder.Path("link"))) {
    GTEST_SKIP() << "the system refused the symbolic link (Windows wants a privilege for it)";
  }
  BuildEngine engine(BuildEngine::MakeLibrary::kSkip);
  // The project is opened through the link, so its folder is canonicalised too before the names
  // are compared.
  engine.project_path = folder.Win("link\\p\\demo.prj");
  for (const char* header : {"link\\p\\include\\board.h", "work\\p\\include\\board.h",
                             "link\\p\\..\\p\\include\\board.h"}) {
    EXPECT_EQ(engine.MakeRelativePath(folder.Win(header)), ".\\include\\board.h") << header;
  }
  EXPECT_EQ(engine.MakeRelativePath(folder.Win("work\\q\\x.h")), "..\\q\\x.h");
}

TEST(ProjectPaths, ResolveProjectPath) {
  BuildEngine engine(BuildEngine::MakeLibrary::kSkip);
  engine.project_path = "C:\\work\\p\\demo.prj";
  const PathCase cases[] = {
      {"..\\lib\\x.c", "C:\\work\\p\\..\\lib\\x.c"},
      {".\\out", "C:\\work\\p\\out"},
      {"src\\a.c", "C:\\work\\p\\src\\a.c"},
      {"D:\\y", "D:\\y"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(engine.ResolveProjectPath(c.path), c.expected) << c.path;
  EXPECT_EQ(engine.ProjectFolderWithSeparator(), "C:\\work\\p\\");

  // An empty project path, or one without a backslash, leaves no folder to join to, so resolving
  // gives the empty string.
  for (const char* unusable : {"", "demo.prj"}) {
    engine.project_path = unusable;
    EXPECT_EQ(engine.ResolveProjectPath("src\\a.c"), "");
  }
}

// A project Z:\w\demo.prj with one configuration "Debug".
struct ConfiguredProject : TestEngine {
  // Debug starts without SDCC_Output, so CheckConfiguration treats it as old until
  // AddOutputSections or a conversion adds one.
  ConfiguredProject() {
    Initialize();
    debug = AddChild(configurations, "Configuration", {{"Name", "Debug"}});
  }
  XmlNode* AddOutputSections(const char* out_name, const char* format, const char* type = "0") {
    XmlNode* output = AddChild(debug, "SDCC_Output",
                               {{"OutName", out_name}, {"OutType", type}, {"OutFormat", format}});
    AddChild(debug, "SDCC_List", {{"Path", ".\\Obj"}});
    return output;
  }
  void Select() { engine.SelectConfiguration(root.get(), "Debug"); }
  XmlNode* debug;
};

TEST(OutputSettings, ExecutableNamesAndFolders) {
  ConfiguredProject p;
  p.preferences["SDCCInclude"] = "Z:\\inc";
  p.AddOutputSections("0,.\\DebugRel\\demo", "2");
  p.Select();
  EXPECT_EQ(p.engine.cached_configuration, p.debug);
  // The relative folders in OutName and SDCC_List resolve against Z:\w. Format 2 is expected to
  // give .s19, and the debug file is expected to be .cdb.
  EXPECT_EQ(p.engine.output_folder, "Z:\\w\\DebugRel");
  EXPECT_EQ(p.engine.output_file_name, "demo.s19");
  EXPECT_EQ(p.engine.debug_file_name, "demo.cdb");
  EXPECT_EQ(p.engine.intermediate_folder, "Z:\\w\\Obj");
  EXPECT_EQ(p.engine.output_type, 0);
  EXPECT_EQ(p.engine.defaults.include_paths, "Z:\\inc");
}

TEST(OutputSettings, LibraryAndHexNames) {
  ConfiguredProject library;
  library.AddOutputSections("0,.\\Debug\\demo", "2", "1");
  library.Select();
  // Output type 1 is expected to give a .lib name; with type 0, format 1 gives .hex.
  EXPECT_EQ(library.engine.output_file_name, "demo.lib");

  ConfiguredProject hex;
  hex.AddOutputSections("0,.\\Debug\\demo", "1");
  hex.Select();
  EXPECT_EQ(hex.engine.output_file_name, "demo.hex");
}

TEST(OutputSettings, OldConfigurationUsesItsNameAndTheProjectName) {
  ConfiguredProject p;
  // Lib has SDCC_Output without OutFormat, and Debug has no output sections. Selecting Debug after
  // Lib must reset the type to 0, not keep Lib's 1.
  XmlNode* library = AddChild(p.configurations, "Configuration", {{"Name", "Lib"}});
  AddChild(library, "SDCC_Output", {{"OutName", "0,.\\Lib\\demo"}, {"OutType", "1"}});
  AddChild(library, "SDCC_List", {{"Path", ".\\Lib"}});
  p.engine.SelectConfiguration(p.root.get(), "Lib");
  ASSERT_EQ(p.engine.output_type, 1);
  p.Select();
  EXPECT_EQ(p.engine.output_type, 0);
  EXPECT_EQ(p.engine.output_folder, "Z:\\w\\Debug");
  EXPECT_EQ(p.engine.intermediate_folder, "Z:\\w\\Debug");
  EXPECT_EQ(p.engine.output_file_name, "demo.hex");
  EXPECT_EQ(p.engine.debug_file_name, "demo.cdb");
}

TEST(OutputSettings, SelectionWithoutProjectPathOnlyStoresTheChoice) {
  ConfiguredProject p;
  // Without a project path the selection keeps the root and name but derives nothing, so the cache
  // stays empty. ActiveConfiguration still finds Debug by name.
  p.engine.project_path.clear();
  p.AddOutputSections("0,.\\Debug\\demo", "1");
  p.Select();
  EXPECT_EQ(p.engine.project_root, p.root.get());
  EXPECT_EQ(p.engine.active_configuration_name, "Debug");
  EXPECT_EQ(p.engine.cached_configuration, nullptr);
  EXPECT_EQ(p.engine.ActiveConfiguration(), p.debug);

  p.engine.SelectConfiguration(nullptr, nullptr);  // ignored
  EXPECT_EQ(p.engine.project_root, p.root.get());
}

TEST(Notify, OnlyConfigurationChangeDropsTheCache) {
  ConfiguredProject p;
  p.AddOutputSections("0,.\\Debug\\demo", "1");
  p.Select();
  // Codes 2 and 4 keep the cached configuration and replace no nodes; only code 1 clears the
  // cache.
  for (int code : {2, 4}) {
    p.engine.Notify(code, "x");
    EXPECT_EQ(p.engine.cached_configuration, p.debug);
  }
  EXPECT_EQ(p.host.replacements, 0);
  p.engine.Notify(1, nullptr);
  EXPECT_EQ(p.engine.cached_configuration, nullptr);
}

TEST(Notify, RenameMovesTheConfigurationFolders) {
  ConfiguredProject p;
  XmlNode* output = p.AddOutputSections("0,.\\Debug\\demo", "1");
  p.debug->FindChild("SDCC_List")->SetAttribute("Path", ".\\Debug");
  p.fs.AddFile("Z:\\w\\Debug\\demo.hex", "hex");
  p.Select();
  // Code 3 without a name changes nothing. With "Release", the Debug folder in OutName and in the
  // list path is rewritten, and the files move on the fake file system.
  p.engine.Notify(3, nullptr);
  EXPECT_STREQ(output->GetAttribute("OutName"), "0,.\\Debug\\demo");
  p.engine.Notify(3, "Release");
  EXPECT_STREQ(output->GetAttribute("OutName"), "0,.\\Release\\demo");
  EXPECT_STREQ(p.debug->FindChild("SDCC_List")->GetAttribute("Path"), ".\\Release");
  EXPECT_TRUE(p.fs.Exists("Z:\\w\\Release\\demo.hex"));
  EXPECT_FALSE(p.fs.Exists("Z:\\w\\Debug"));

  // A value whose folder is not the configuration's stays as it is.
  output->SetAttribute("OutName", "0,..\\Debug\\demo");
  p.engine.RenameConfigurationFolders("Other");
  EXPECT_STREQ(output->GetAttribute("OutName"), "0,..\\Debug\\demo");
}

TEST(CheckConfiguration, AsksBeforeConvertingAnOldConfiguration) {
  for (int answer : {ui::kIdYes, ui::kIdNo}) {
    SCOPED_TRACE(answer);
    ConfiguredProject p;
    ui::ScriptedUiServices services;
    ui::ScopedUiServices scope(services);
    services.QueueAnswer(answer);
    p.Select();
    // Yes converts and returns 1; No leaves Debug without SDCC_Output and returns 0. Either way
    // only one question is shown.
    EXPECT_EQ(p.engine.CheckConfiguration(), answer == ui::kIdYes ? 1 : 0);
    ASSERT_EQ(services.messages().size(), 1u);
    EXPECT_EQ(services.messages()[0].caption, "提示");
    EXPECT_EQ(services.messages()[0].text,
              "您使用的是旧版本的工程配置或选择了其他工具链。是否进行转换？");
    EXPECT_EQ(services.messages()[0].buttons, ui::MessageButtons::kYesNo);
    EXPECT_EQ(p.debug->FindChild("SDCC_Output") != nullptr, answer == ui::kIdYes);
    // Converted now, so no second question.
    if (answer == ui::kIdYes) {
      EXPECT_EQ(p.engine.CheckConfiguration(), 1);
    }
    EXPECT_EQ(services.messages().size(), 1u);
  }
  ConfiguredProject none;
  none.engine.SelectConfiguration(none.root.get(), "Missing");
  EXPECT_EQ(none.engine.CheckConfiguration(), 0);
}

TEST(ChangeLevel, SmallestNonZeroLevelWins) {
  // The stored level is replaced when it is 0, or when it lies in 1 to 3 and the new level is
  // lower. So 3 then 1 gives 1, 1 then 3 stays 1, 2 then 0 gives 0, and a stored 5 stays.
  struct Case {
    int32_t stored, level, expected;
  } cases[] = {{0, 2, 2}, {3, 1, 1}, {1, 3, 1}, {2, 0, 0}, {5, 1, 5}};
  for (const Case& c : cases) {
    BuildEngine engine(BuildEngine::MakeLibrary::kSkip);
    engine.change_level = c.stored;
    engine.NoteChangeLevel(c.level);
    EXPECT_EQ(engine.change_level, c.expected) << c.stored << " " << c.level;
  }
}

}  // namespace
