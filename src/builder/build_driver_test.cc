#include <gtest/gtest.h>

#include "testing/build_test_support.h"
#include "abi/xml_node.h"
#include "testing/scripted_ui_services.h"

namespace {

using Texts = std::vector<std::string>;

// A null text gives an empty string, so missing commands compare as "".
std::string TextOf(const ThreeWordText& text) {
  return text.text != nullptr ? std::string(text.text, text.length) : std::string();
}

int32_t Mark(const XmlNode* node) {
  // Starts at -1, a value distinct from the 0 and 1 that the tests expect.
  int32_t mark = -1;
  node->GetAttributeInt("Rebuild", &mark);
  return mark;
}

struct TwoFiles : BuildProject {
  TwoFiles() {
    main = AddFile(t.files, "main.c");
    group = AddChild(t.files, "Filter", {{"Name", "util"}, {"Rebuild", "0"}});
    util = AddFile(group, "util\\util.c");
    // Both sources get time 10; a later object time makes a file up to date.
    t.fs.AddFile("Z:\\w\\main.c", "", 10);
    t.fs.AddFile("Z:\\w\\util\\util.c", "", 10);
  }
  XmlNode* main;
  XmlNode* group;
  XmlNode* util;
};

TEST(Build, CompilesLinksAndReports) {
  TwoFiles p;
  // Only util.c's compile prints a warning; the count of 1 shows up in the last line.
  p.tool_output = [](const std::string& command) {
    return command.find("util.c") != std::string::npos ? "util/util.c:4: warning 85: x\n" : "";
  };
  ASSERT_EQ(p.engine().Build(0), 1);
  // Two compiles and one link, in that order.
  ASSERT_EQ(p.commands.size(), 3u);
  const std::string& compile = p.commands[0];
  EXPECT_EQ(compile.rfind(QuotedTool("sdcc") + " -mmcs51 ", 0), 0u) << compile;
  // The source stays project-relative while the object goes into the Debug folder.
  const std::string tail = " -c \"main.c\" -o \"Z:\\w\\Debug\\main.rel\"";
  EXPECT_EQ(compile.substr(compile.size() - tail.size()), tail);
  // At generation 3 the link names its output with -o.
  EXPECT_EQ(p.commands[2].rfind(QuotedTool("sdcc") + " -o \"Z:\\w\\Debug\\demo.hex\" ", 0), 0u)
      << p.commands[2];
  EXPECT_NE(p.commands[2].find(" \"Z:\\w\\Debug\\main.rel\" \"Z:\\w\\Debug\\util.rel\" "),
            std::string::npos);
  const Texts& out = p.output();
  EXPECT_EQ(out.front(),
            "--------------------Configuration: Z:\\w\\demo.prj - Debug--------------------\r\n"
            "\r\nbuild target SDCC-Debug ... \r\n");
  std::string all = p.AllOutput();
  for (const char* text : {"Compiling main.c...\r\n", "Compiling util.c...\r\n",
                           "util\\util.c(4): warning 85: x\n", "\r\nLinking...\r\n"}) {
    EXPECT_NE(all.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(out.back(), "\r\ndemo.hex created - 0 error(s), 1 warning(s)");
}

// A linker that fails says so only through the make library's error line (its own message
// is a warning); nothing it left may pass for a program, and no line may say it was created.
TEST(Build, FailedLinkCreatesNothing) {
  struct Case {
    const char* what;
    bool writes_output;
    const char* link_output;
    const char* result;
  };
  // The first case's linker reports only a warning and the make library's error line; the second
  // prints nothing and leaves no file.
  const Case kCases[] = {
      {"failed with a leftover file", true,
       "?ASlink-Warning-Undefined Global '_f' referenced by module 'main'\n"
       "error: sdcc ended with exit code 1\n",
       "\r\nresult: 1 error(s), 1 warning(s)"},
      {"said nothing, wrote nothing", false, "", "\r\nresult: 1 error(s), 0 warning(s)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TwoFiles p;
    p.link_writes_output = c.writes_output;
    p.tool_output = [&](const std::string& command) {
      // Compile commands contain " -c ", so only the link prints the case's text.
      return command.find(" -c ") == std::string::npos ? c.link_output : "";
    };
    EXPECT_EQ(p.engine().Build(0), 0);
    const Texts& out = p.output();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[out.size() - 2], "Target not created\r\n");
    EXPECT_EQ(out.back(), c.result);
    EXPECT_EQ(p.AllOutput().find("created -"), std::string::npos);
    // Any hex file the linker left behind must be removed.
    EXPECT_FALSE(p.t.fs.Exists("Z:\\w\\Debug\\demo.hex"));
  }
}

// The make library asks what an element's command would be, to compare it with the one that
// made its output: the answer is the very command, and asking changes nothing.
TEST(QueryCommand, GivesTheCommandAndChangesNothing) {
  TwoFiles p;
  p.util->SetAttributeInt("Rebuild", 1);
  // The folder is set elsewhere so that the test can confirm a query does not change it.
  p.t.fs.SetCurrentFolder("Z:\\");
  const std::string compile = TextOf(*p.engine().QueryCommand(p.util));
  const std::string link = TextOf(*p.engine().QueryCommand(p.t.root.get()));
  EXPECT_TRUE(p.output().empty());
  EXPECT_TRUE(p.processes.empty());  // no scan, no user program
  EXPECT_EQ(Mark(p.util), 1);
  EXPECT_EQ(p.t.fs.CurrentFolder(), "Z:\\");
  EXPECT_EQ(p.engine().full_rebuild, 0);
  // Asking again with FileCommand(…, 1) must give the same text.
  EXPECT_EQ(TextOf(*p.engine().FileCommand(p.util, 1)), compile);
  EXPECT_EQ(TextOf(*p.engine().FileCommand(p.t.root.get(), 1)), link);
  EXPECT_NE(link.find(" -o \"Z:\\w\\Debug\\demo.hex\""), std::string::npos) << link;
  // An assembler file is assembled by the plug-in itself; there is no command to compare.
  XmlNode* boot = p.AddFile(p.t.files, "boot.asm");
  EXPECT_EQ(p.engine().QueryCommand(boot)->length, 0u);
  EXPECT_EQ(p.processes.size(), 1u);  // only the scan of util.c's real request
}

// An error in main.c stops the build before the link.
TEST(Build, ErrorsRefuseTheLink) {
  TwoFiles p;
  p.tool_output = [](const std::string& command) {
    return command.find("main.c") != std::string::npos ? "main.c:3: error 20: undefined\n" : "";
  };
  EXPECT_EQ(p.engine().Build(0), 0);
  // Both files compile, but LinkCommand refuses to link while errors are counted.
  EXPECT_EQ(p.commands.size(), 2u);  // no link
  const Texts& out = p.output();
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[out.size() - 2], "Target not created\r\n");
  EXPECT_EQ(out.back(), "\r\nresult: 1 error(s), 0 warning(s)");
}

// At generation 2 the link has no -o, so the linker names its files after main, and they are moved
// to Debug under the project's names with the .s19 extension.
TEST(Build, GenerationTwoAndS19MoveTheLinkersFiles) {
  TwoFiles p;
  p.engine().toolchain_generation = 2;
  p.Section("SDCC_Output")->SetAttribute("OutFormat", "2");
  // Setting the list path to ".\\Obj" makes Obj the folder where objects are written and read.
  p.Section("SDCC_List")->SetAttribute("Path", ".\\Obj");
  p.Reload();
  p.t.fs.AddFolder("Z:\\w\\Obj");
  p.tool_output = [&](const std::string& command) {
    // Only the link lacks "-c", and it leaves main.s19 and main.cdb in Obj.
    if (command.find("-c") == std::string::npos) {
      p.t.fs.AddFile("Z:\\w\\Obj\\main.s19", "S1");
      p.t.fs.AddFile("Z:\\w\\Obj\\main.cdb", "M");
    }
    return std::string();
  };
  ASSERT_EQ(p.engine().Build(0), 1);
  const std::string& link = p.commands.back();
  EXPECT_EQ(link.find(" -o "), std::string::npos) << link;
  EXPECT_EQ(p.engine().produced.hex, "Z:\\w\\Obj\\main.s19");
  EXPECT_EQ(p.engine().produced.debug, "Z:\\w\\Obj\\main.cdb");
  EXPECT_TRUE(p.t.fs.Exists("Z:\\w\\Debug\\demo.s19"));
  EXPECT_TRUE(p.t.fs.Exists("Z:\\w\\Debug\\demo.cdb"));
  EXPECT_FALSE(p.t.fs.Exists("Z:\\w\\Obj\\main.s19"));
  // Objects live in the intermediate folder for compile and link alike.
  EXPECT_NE(p.commands[0].find("-o \"Z:\\w\\Obj\\main.rel\""), std::string::npos);
  EXPECT_NE(link.find("\"Z:\\w\\Obj\\main.rel\""), std::string::npos);
}

TEST(Build, LibraryProjectUsesTheLibrarian) {
  TwoFiles p;
  p.Section("SDCC_Output")->SetAttribute("OutType", "1");
  p.Reload();
  p.AddFile(p.t.files, "lib\\m.lib");
  ASSERT_EQ(p.engine().Build(0), 1);
  // The library entry "lib\\m.lib" is passed to the librarian as given, after the objects.
  EXPECT_EQ(p.commands.back(),
            QuotedTool("sdcclib") + " \"Z:\\w\\Debug\\demo.lib\" \"Z:\\w\\Debug\\main.rel\" "
            "\"Z:\\w\\Debug\\util.rel\" \"lib\\m.lib\" ");
  EXPECT_EQ(p.output().back(), "\r\ndemo.lib created - 0 error(s), 0 warning(s)");
}

TEST(Build, NotifyDropsTheConfigurationUntilItIsSelectedAgain) {
  TwoFiles p;
  // After Notify, Build runs nothing until Reload selects the configuration again.
  p.engine().Notify(1, "");
  p.engine().Build(0);
  EXPECT_TRUE(p.commands.empty());
  p.Reload();
  p.engine().Build(0);
  EXPECT_EQ(p.commands.size(), 3u);
}

TEST(Build, NoToolChainOrConfigurationDoesNothing) {
  TwoFiles p;
  // "Release" has no configuration, so nothing is printed.
  p.engine().active_configuration_name = "Release";
  EXPECT_EQ(p.engine().Build(0), 0);
  EXPECT_TRUE(p.output().empty());
  // A host without an output window still builds.
  p.engine().active_configuration_name = "Debug";
  // Removing the output slot does not stop the build.
  p.engine().plugin_table[kSlotWriteOutput] = nullptr;
  EXPECT_EQ(p.engine().Build(0), 1);
}

TEST(Build, WithoutAToolChainBuildAndCompileSayWhyAndRunNothing) {
  TwoFiles p;
  p.engine().tools_found = 0;
  ui::ScriptedUiServices ui;
  ui::ScopedUiServices scoped(ui);
  EXPECT_EQ(p.engine().Build(0), 0);
  EXPECT_EQ(p.engine().CompileFile(p.main), 0);
  // One message each from Build and CompileFile, with no command and no output.
  ASSERT_EQ(ui.messages().size(), 2u);
  for (const ui::ShownMessage& shown : ui.messages()) {
    EXPECT_EQ(shown.text, "没有找到编译连接工具，无法进行操作，请配置好后再进行!");
    EXPECT_EQ(shown.caption, "提示");
    EXPECT_EQ(shown.buttons, ui::MessageButtons::kOk);
  }
  EXPECT_TRUE(p.commands.empty());
  EXPECT_TRUE(p.output().empty());
}

TEST(Build, StackModelOfTheLink) {
  struct Case {
    const char* language;
    const char* dst_type;
    const char* stack;  // what follows the linker options, before the objects
  } cases[] = {
      {"0,0,0,0,0,0,0,0,0", "0", ""},
      {"0,0,1,0,0,0,0,0,0", "0", " --stack-auto "},
      {"0,0,0,0,0,0,1,0,0", "0", " -L \"Z:\\sdcc\\lib\\small-stack-auto\" --stack-auto "},
      {"0,0,0,0,0,1,0,0,0", "1", " --stack-auto "},
      {"0,0,0,0,0,0,1,0,0", "1", ""},
      {"0,0,1", "1", " --stack-auto "},  // values left out count as 0
  };
  for (const Case& c : cases) {
    TwoFiles p;
    p.Section("SDCC_CParam")->SetAttribute("Language", c.language);
    p.configuration->SetAttribute("DSTType", c.dst_type);
    ASSERT_EQ(p.engine().Build(0), 1);
    const std::string& link = p.commands.back();
    const std::string objects = " \"Z:\\w\\Debug\\main.rel\"";
    // The stack options must end just before the first object.
    size_t at = link.find(objects);
    ASSERT_NE(at, std::string::npos) << link;
    std::string before = link.substr(0, at);
    bool auto_stack = before.find("--stack-auto") != std::string::npos;
    EXPECT_EQ(auto_stack, c.stack[0] != '\0') << c.language << " " << c.dst_type << ": " << link;
    if (auto_stack) {
      EXPECT_EQ(before.substr(before.size() - std::string(c.stack).size()), c.stack) << link;
    }
  }
}

TEST(Build, PlainBuildClearsGroupMarksRebuildKeepsThem) {
  TwoFiles p;
  p.group->SetAttribute("Rebuild", "1");
  // A rebuild keeps the group mark, and the plain build after it clears the mark.
  p.engine().Build(1);
  EXPECT_EQ(Mark(p.group), 1);
  p.engine().Build(0);
  EXPECT_EQ(Mark(p.group), 0);
}

TEST(Build, ConfigurationMarkRebuildsAllAndIsCleared) {
  TwoFiles p;
  p.configuration->SetAttribute("Rebuild", "1");
  int replaced_before = p.t.host.replacements;
  p.engine().Build(0);
  // The configuration mark alone makes the make library rebuild everything.
  EXPECT_EQ(p.rebuild_all, 1);
  EXPECT_EQ(Mark(p.configuration), 0);
  // Files (2), the root and the group give the other replacements; the configuration is
  // replaced by its cleared copy and then by itself.
  EXPECT_EQ(p.t.host.replacements - replaced_before, 3 + 1 + 2);
}

TEST(FileCommand, GroupMarkGivesACommandAndOnlyTheFilesMarkIsCleared) {
  TwoFiles p;
  p.group->SetAttribute("Rebuild", "1");
  p.util->SetAttribute("Rebuild", "0");
  // The marked group makes up-to-date util.c give a command; only the file's own mark is cleared,
  // and full_rebuild is set.
  ThreeWordText* text = p.engine().FileCommand(p.util, 0);
  ASSERT_NE(text->length, 0u);
  EXPECT_NE(std::string(text->text).find("util.c"), std::string::npos);
  EXPECT_EQ(Mark(p.util), 0);
  EXPECT_EQ(Mark(p.group), 1);
  EXPECT_EQ(p.engine().full_rebuild, 1);
  // Unmarked, up to date, not in a group: nothing, and the node is left alone.
  int replacements = p.t.host.replacements;
  EXPECT_EQ(p.engine().FileCommand(p.main, 0)->length, 0u);
  EXPECT_EQ(p.t.host.replacements, replacements);
}

TEST(FileCommand, ElementsWithoutACommand) {
  TwoFiles p;
  XmlNode* header = p.AddFile(p.t.files, "main.h");
  XmlNode* excluded = p.AddFile(p.group, "util\\old.c");
  // An IncBld of 0 excludes the file, so no command comes back for it, for the header or for the
  // filter itself.
  AddChild(excluded, "SDCC_FileCfg", {{"IncBld", "0"}});
  for (XmlNode* node : {header, excluded, p.group}) {
    EXPECT_EQ(p.engine().FileCommand(node, 1)->length, 0u) << node->NameText();
  }
  EXPECT_TRUE(p.output().empty());
}

TEST(CompileFile, UnchangedFilePrintsExactlyTheSkipLines) {
  TwoFiles p;
  // The object's time 20 is after the source's time 10, so the file is skipped.
  p.t.fs.AddFile("Z:\\w\\Debug\\main.rel", "", 20);
  EXPECT_EQ(p.engine().CompileFile(p.main), 1);
  EXPECT_EQ(p.output(),
            (Texts{"--------------------Configuration: Z:\\w\\demo.prj - Debug--------------------\r\n",
                   "compiling main.c...\r\n", "skipping ... (no relevant changes detected)\r\n",
                   "\r\nmain.rel - 0 error(s), 0 warning(s)"}));
  EXPECT_TRUE(p.commands.empty());
  // At time 30 the source is newer than its object, so it compiles.
  p.t.fs.SetTime("Z:\\w\\main.c", 30);
  EXPECT_EQ(p.engine().CompileFile(p.main), 1);
  EXPECT_EQ(p.commands.size(), 1u);
  EXPECT_EQ(p.output().back(), "\r\nCreate main.rel - 0 error(s), 0 warning(s)");
}

TEST(CompileFile, AssemblerFileIsAssembledOnce) {
  BuildProject p;
  XmlNode* boot = p.AddFile(p.t.files, "boot.asm");
  p.t.fs.AddFile("Z:\\w\\boot.asm", "", 10);
  p.run = [&](const std::string& command) {
    // The dependency scan's command contains "-M" and gets no text; the assembler's error line
    // counts as one error.
    if (command.find("-M") != std::string::npos) return std::string();
    p.t.fs.AddFile("Z:\\w\\boot.rel", "R");
    p.t.fs.AddFile("Z:\\w\\boot.lst", "L");
    p.t.fs.AddFile("Z:\\w\\boot.sym", "S");
    return std::string("?ASxxxx-Error-<o> in line 3 of boot.asm\n");
  };
  EXPECT_EQ(p.engine().CompileFile(boot), 1);
  int assembled = 0;
  for (const std::string& text : p.output()) assembled += text == "Assembling boot.asm...\r\n";
  EXPECT_EQ(assembled, 1);
  EXPECT_EQ(p.engine().error_count, 1);
  EXPECT_EQ(p.output().back(), "\r\nCreate boot.rel - 1 error(s), 0 warning(s)");
  // Listing, symbol and object files end up in Debug, not beside the source.
  for (const char* path : {"Z:\\w\\Debug\\boot.rel", "Z:\\w\\Debug\\boot.lst", "Z:\\w\\Debug\\boot.sym"}) {
    EXPECT_TRUE(p.t.fs.Exists(path)) << path;
  }
}

TEST(ToolOutput, TranslatesAndCountsOnlyWithAProjectFolder) {
  BuildProject p;
  p.engine().ToolOutput("", 0);
  p.engine().ToolOutput("main.c:12: error 20: x\n", 23);
  // With no project path the line is translated and counted.
  EXPECT_EQ(p.output(), (Texts{"", "main.c(12): error 20: x\n"}));
  EXPECT_EQ(p.engine().error_count, 1);
  p.engine().project_path = "demo.prj";
  // With a path that has no folder, Translate returns empty and the count stays at 1.
  EXPECT_EQ(p.engine().Translate("main.c:12: error 20: x\n", 23), "");
  EXPECT_EQ(p.engine().error_count, 1);
}

}  // namespace
