/*
 * Checks BuildCompilerOptions, DefinitionSwitches and IncludeSwitches against exact option texts
 * built from small project trees. Most tests add a file-form compiler section under Files. In that
 * form, goal field 4, flag and language fields 2 and CStd 4 defer to the levels above, and the
 * test compares either the whole text or only its start. The fixture's Build passes no output
 * section, so the configuration's own SDCC_Output (OutType 0, DBGInfo 1) supplies the trailing "
 * --debug ".
 */
#include "cmdline/compiler_options.h"

#include <gtest/gtest.h>

#include "testing/test_tree.h"

namespace {

// What the default project settings end with: their Opt goal 3 turns every optimisation off, and
// their output section asks for debug information.
const char kDebugTail[] =
    " --nooverlay --nogcse --nolabelopt --noloopreverse --no-peep --noinvariant --noinduction"
    "  --debug ";

class CompilerOptionsTest : public ::testing::Test {
 protected:
  // The output section is null here, so it comes from the fixture's configuration.
  std::string Build(const XmlNode* start, const XmlNode* own, int32_t* goal = nullptr) {
    return BuildCompilerOptions(defaults_, start, own, nullptr, project_.configuration, goal);
  }
  // defaults_ keeps a pointer to the fixture's device_, so the record lives exactly as long as the
  // fixture.
  void SelectDevice(const char* name) {
    device_.name = name;
    defaults_.host_info.device = &device_;
  }

  ProjectDefaults defaults_;
  DeviceRecord device_{};
  ProjectTree project_;
};

// With an empty tool-chain include_paths and an empty Inc, no -I switch appears at all; CStd 1
// gives --std-sdcc89.
TEST_F(CompilerOptionsTest, DefaultsLeaveOutTheEmptyIncludeFolder) {
  EXPECT_EQ(" -mmcs51 --model-small --std-sdcc89" + std::string(kDebugTail),
            Build(project_.configuration, project_.cparam));
}

TEST_F(CompilerOptionsTest, FileGoalAndFlagsInheritIndependently) {
  struct Case {
    const char* project_opt;
    const char* file_opt;
    const char* expected;
  };
  // Goal field 4 and flag fields 2 in the file defer to the project. In the first case the
  // inherited goal 0 gives --opt-code-size, and only the second flag field, set to 1, gives
  // --nogcse. In the second case the file's goal 1 wins over the project's 3, while the flags
  // 1,0,0,0,0,1,1 are still inherited. Goal 2 in the fourth case adds no switch. In the last case
  // the file fills only the goal and the first flag.
  const Case cases[] = {
      {"0,0,1,0,0,0,0,0", "4,2,2,2,2,2,2,2", " --opt-code-size --nogcse"},
      {"3,1,0,0,0,0,1,1", "1,2,2,2,2,2,2,2",
       " --opt-code-speed --nooverlay --noinvariant --noinduction"},
      // A debug goal anywhere switches every optimisation off, whatever the flags say.
      {"3,0,0,0,0,0,0,0", "4,0,0,0,0,0,0,0",
       " --nooverlay --nogcse --nolabelopt --noloopreverse --no-peep --noinvariant --noinduction"},
      {"2,0,0,0,0,0,0,0", "4,2,2,2,2,2,2,2", ""},
      // Fewer numbers fill only the leading fields; the rest stay open.
      {"2,1,1,1,1,1,1,1", "0,0", " --opt-code-size --nogcse --nolabelopt --noloopreverse"
                                 " --no-peep --noinvariant --noinduction"},
  };
  for (const Case& c : cases) {
    ProjectTree project;
    project.cparam->SetAttribute("Opt", c.project_opt);
    XmlNode* file = AddChild(project.files, "File");
    XmlNode* own = AddFileCParam(file, {{"Opt", c.file_opt}});
    // The expected text joins the common front, the case's middle and the debug tail. The file's
    // CStd 4 falls back to the project's 1, which gives --std-sdcc89.
    std::string expected =
        std::string(" -mmcs51 --model-small --std-sdcc89") + c.expected + "  --debug ";
    EXPECT_EQ(expected,
              BuildCompilerOptions(defaults_, file, own, nullptr, project.configuration))
        << c.project_opt << " / " << c.file_opt;
  }
}

TEST_F(CompilerOptionsTest, ReportsTheResolvedGoal) {
  XmlNode* file = AddChild(project_.files, "File");
  XmlNode* own = AddFileCParam(file);
  // -7 is no goal value, so the first check shows that the function wrote goal: the file-form 4
  // inherits the project's 3.
  int32_t goal = -7;
  Build(file, own, &goal);
  EXPECT_EQ(3, goal);
  own->SetAttribute("Opt", "1,2,2,2,2,2,2,2");
  Build(file, own, &goal);
  EXPECT_EQ(1, goal);
}

TEST_F(CompilerOptionsTest, DeviceFamilyAndMemoryModel) {
  struct Case {
    const char* device;  // null: no device record
    const char* dst_type;  // null: key missing
    const char* expected_start;
  };
  // The family switch follows the device name, matched without regard to case (ds80c390 gives
  // -mds390); without a record the switch is -mmcs51. DSTType 7 lies outside 0..3 and, like a
  // missing key, gives the small model.
  const Case cases[] = {
      {nullptr, "0", " -mmcs51 --model-small "},
      {"AT89C51", "1", " -mmcs51 --model-medium "},
      {"ds80c390", "2", " -mds390 --model-large "},
      {"DS80C420", "3", " -mds400 --model-flat24 "},
      {"DS80C410", "7", " -mds400 --model-small "},
      {nullptr, nullptr, " -mmcs51 --model-small "},
  };
  for (const Case& c : cases) {
    ProjectDefaults defaults;
    DeviceRecord device{};
    device.name = c.device;
    if (c.device != nullptr) defaults.host_info.device = &device;
    ProjectTree project;
    if (c.dst_type != nullptr) {
      project.configuration->SetAttribute("DSTType", c.dst_type);
    } else {
      // For the missing-key case, a fresh Configuration without attributes replaces the default
      // one. It gets a copy of the compiler section, so the builder still has one to read.
      XmlNode* bare = AddChild(project.root.get(), "Configuration");
      bare->AppendChild(project.cparam->Clone());
      project.configuration = bare;
      project.cparam = bare->first_child();
    }
    std::string options = BuildCompilerOptions(defaults, project.configuration, project.cparam,
                                               nullptr, project.configuration);
    // find returns 0 only when the expected switches open the text.
    EXPECT_EQ(0u, options.find(c.expected_start)) << options;
  }
}

TEST_F(CompilerOptionsTest, LevelsAreGatheredFileFirst) {
  XmlNode* outer = AddChild(project_.files, "Filter");
  // The levels are outer filter, inner filter and file. The inner filter sets no Inc and so adds
  // no -I, and its CStd 3 wins over the project's 1, giving --std-sdcc99.
  AddFileCParam(outer, {{"Def", "OUTER"}, {"Inc", "C:\\outer"}, {"Misc", "--fverbose-asm"}});
  XmlNode* inner = AddChild(outer, "Filter");
  AddFileCParam(inner, {{"Def", "INNER"}, {"CStd", "3"}});
  XmlNode* file = AddChild(inner, "File");
  XmlNode* own = AddFileCParam(file, {{"Def", "FILE X=1"}, {"Inc", "inc\\"}, {"Misc", "--peep-asm"}});
  project_.cparam->SetAttribute("Def", "DEBUG VER=2");
  project_.cparam->SetAttribute("Inc", "C:\\proj");
  // Definitions and includes run from the file outward to the project, and Misc follows the same
  // order (--peep-asm before --fverbose-asm). The file's "inc\" gets its trailing backslash
  // doubled. The project's goal 3 still disables every optimisation.
  EXPECT_EQ(" -mmcs51 --model-small  -DFILE -DX=1 -DINNER -DOUTER -DDEBUG -DVER=2"
            "  -I\"inc\\\\\" -I\"C:\\outer\" -I\"C:\\proj\" --std-sdcc99"
            " --nooverlay --nogcse --nolabelopt --noloopreverse --no-peep --noinvariant"
            " --noinduction --peep-asm --fverbose-asm  --debug ",
            Build(file, own));
}

TEST_F(CompilerOptionsTest, LanguageFlagsAndStandards) {
  // Goal 2 adds no optimisation switch, so only the nine language flags follow the standard, in
  // the order of their fields.
  project_.cparam->SetAttribute("Opt", "2,0,0,0,0,0,0,0");
  project_.cparam->SetAttribute("Language", "1,1,1,1,1,1,1,1,1");
  EXPECT_EQ(" -mmcs51 --model-small --std-sdcc89 --less-pedantic --Werror --short-is-8bits"
            " --funsigned-char --fdollars-in-identifiers --int-long-reent --stack-auto"
            " --nostdinc --xram-movc  --debug ",
            Build(project_.configuration, project_.cparam));

  // CStd 0 to 3 each map to one standard switch; 5 maps to none.
  const std::pair<const char*, const char*> standards[] = {
      {"0", " --std-c89 "}, {"1", " --std-sdcc89 "}, {"2", " --std-c99 "},
      {"3", " --std-sdcc99 "}, {"5", ""}};
  project_.cparam->SetAttribute("Language", "0,0,0,0,0,0,0,0,0");
  for (const auto& [value, expected] : standards) {
    project_.cparam->SetAttribute("CStd", value);
    std::string options = Build(project_.configuration, project_.cparam);
    if (*expected != '\0') {
      EXPECT_NE(std::string::npos, options.find(expected)) << options;
    } else {
      EXPECT_EQ(std::string::npos, options.find("--std")) << options;
    }
  }
}

TEST_F(CompilerOptionsTest, PageFormReadsTheGivenOutputSectionAndStartElement) {
  XmlNode page_output("SDCC_Output");
  page_output.SetAttribute("OutType", "1");
  page_output.SetAttribute("DBGInfo", "1");
  project_.configuration->SetAttribute("DSTType", "2");
  // No configuration is passed, so page_output serves as the output section, and OutType 1 leaves
  // --debug out even though DBGInfo is 1. The start element is the configuration holding DSTType
  // 2, and the text gets --model-large.
  std::string library =
      BuildCompilerOptions(defaults_, project_.configuration, project_.cparam, &page_output,
                           nullptr);
  EXPECT_EQ(" -mmcs51 --model-large --std-sdcc89 --nooverlay --nogcse --nolabelopt"
            " --noloopreverse --no-peep --noinvariant --noinduction ",
            library);

  // Without a configuration only the own section is read: the group above is not visited.
  XmlNode* group = AddChild(project_.files, "Filter");
  AddFileCParam(group, {{"Def", "GROUP"}});
  XmlNode* file = AddChild(group, "File");
  // The own Opt of all zeros gives --opt-code-size and no flag switch, and CStd 0 gives --std-c89.
  // With OutType 0 the page's DBGInfo 1 brings --debug back, and starting at a file gives the
  // small model.
  XmlNode* own = AddFileCParam(file, {{"Opt", "0,0,0,0,0,0,0,0"}, {"CStd", "0"}});
  page_output.SetAttribute("OutType", "0");
  EXPECT_EQ(" -mmcs51 --model-small  -DGROUP --std-c89 --opt-code-size  --debug ",
            BuildCompilerOptions(defaults_, file, own, &page_output, nullptr));
}

TEST_F(CompilerOptionsTest, SelectedDeviceComesFirst) {
  // DSTType stays 0 in the default configuration, so the device family switch comes just before
  // --model-small.
  SelectDevice("DS80C420");
  EXPECT_EQ(0u, Build(project_.configuration, project_.cparam).find(" -mds400 --model-small"));
}

TEST(DefinitionSwitchesTest, EachNonEmptyPieceBecomesADefinition) {
  // Runs of blanks and trailing blanks give empty pieces, and these yield no -D.
  EXPECT_EQ("", DefinitionSwitches(""));
  EXPECT_EQ(" -DDEBUG -DVER=2", DefinitionSwitches("DEBUG VER=2 "));
  EXPECT_EQ(" -DA -DB", DefinitionSwitches("  A   B"));
}

TEST(IncludeSwitchesTest, ToolChainFoldersAndGatheredFolders) {
  struct Case {
    const char* toolchain;
    const char* gathered;
    const char* expected;
  };
  // Tool-chain folders are split at ";" and come first; the gathered text is split only at "|", so
  // "x;y" stays one folder. A folder ending in a backslash gets a second one, so that it does not
  // escape the closing quote.
  const Case cases[] = {
      {"", "", ""},
      {"C:\\sdcc\\include", "", " -I\"C:\\sdcc\\include\""},
      // The tool-chain text is split at ";" also when levels add folders of their own.
      {"C:\\a;C:\\b\\", "", " -I\"C:\\a\" -I\"C:\\b\\\\\""},
      {"C:\\a;C:\\b", "inc|", " -I\"C:\\a\" -I\"C:\\b\" -I\"inc\""},
      {"C:\\a", "x;y|", " -I\"C:\\a\" -I\"x;y\""},
      {"", "inc\\|C:\\x|", " -I\"inc\\\\\" -I\"C:\\x\""},
      // Empty pieces name no folder.
      {"", "a||b|", " -I\"a\" -I\"b\""},
      {"C:\\a;;", "", " -I\"C:\\a\""},
      {"", "|", ""},
  };
  for (const Case& c : cases) {
    ProjectDefaults defaults;
    defaults.include_paths = c.toolchain;
    EXPECT_EQ(c.expected, IncludeSwitches(defaults, c.gathered))
        << c.toolchain << " + " << c.gathered;
  }
}

}  // namespace
