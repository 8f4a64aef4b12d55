/*
 * Checks BuildLinkerOptions and its list helpers against exact option texts built on the default
 * project tree. In that tree the configuration has DSTType 0, the linker section has UseDef 1 and
 * unset ranges, and the output section has OutType 0 and DBGInfo 1. Tests that are not about the
 * output format set OutType to 1, so the text ends at the switches under test.
 */
#include "cmdline/linker_options.h"

#include <gtest/gtest.h>

#include "testing/test_tree.h"

namespace {

class LinkerOptionsTest : public ::testing::Test {
 protected:
  std::string Build() {
    return BuildLinkerOptions(defaults_, project_.configuration, project_.linker,
                              project_.output);
  }

  ProjectDefaults defaults_;
  ProjectTree project_;
};

TEST_F(LinkerOptionsTest, Defaults) {
  // The default output gives " --debug ", with its trailing blank, and then --out-fmt-ihx; OutType
  // 1 drops both, even with DBGInfo 1.
  EXPECT_EQ(" --model-small --debug  --out-fmt-ihx", Build());
  project_.output->SetAttribute("DBGInfo", "0");
  EXPECT_EQ(" --model-small --out-fmt-ihx", Build());
  project_.output->SetAttribute("OutType", "1");
  project_.output->SetAttribute("DBGInfo", "1");
  EXPECT_EQ(" --model-small", Build());
}

TEST_F(LinkerOptionsTest, MemoryLayout) {
  struct Case {
    const char* use_def;
    const char* code_str;
    const char* data_str;
    const char* ram;
    const char* code;
    const char* expected;
  };
  // Under UseDef 1, Ram's xram values and Code are ignored, so the first case gives only the code
  // range. In the second case no CodeSTR pair has both values set, so no code switch appears.
  // DataSTR's "0x8000,2048" prints as 0x8000 and 0x800, and Ram's third value still adds
  // --iram-size. Under UseDef 0, "32768,010" gives --code-loc 0x8000 and --code-size 0x8.
  const Case cases[] = {
      // The target layout: the first fully set pair of each range text wins.
      {"1", "-1,-1#0x4000,0x4000#0,0x100", "-1,-1#-1,-1#-1,-1", "0,0x800,-1", "0,0",
       " --code-loc 0x4000 --code-size 0x4000"},
      {"1", "0,-1#-1,5#-1,-1", "0x8000,2048", "-1,-1,0x80", "-1,-1",
       " --xram-loc 0x8000 --xram-size 0x800 --iram-size 0x80"},
      // The linker page's own values.
      {"0", "0,100", "0,100", "0,0x800,0x100", "-1,-1",
       " --xram-loc 0x0 --xram-size 0x800 --iram-size 0x100"},
      {"0", "", "", "-1,0x800,-1", "-1,-1", " --xram-size 0x800"},
      {"0", "", "", "0x10,-1,-1", "32768,010", " --xram-loc 0x10  --code-loc 0x8000 --code-size 0x8"},
      {"0", "", "", "", "", ""},
  };
  // Each case gets a fresh tree, so attributes from one case cannot leak into the next.
  for (const Case& c : cases) {
    ProjectTree project;
    project.output->SetAttribute("OutType", "1");
    project.linker->SetAttribute("UseDef", c.use_def);
    project.configuration->SetAttribute("CodeSTR", c.code_str);
    project.configuration->SetAttribute("DataSTR", c.data_str);
    project.linker->SetAttribute("Ram", c.ram);
    project.linker->SetAttribute("Code", c.code);
    EXPECT_EQ(std::string(" --model-small") + c.expected,
              BuildLinkerOptions(defaults_, project.configuration, project.linker,
                                 project.output))
        << c.use_def << " " << c.code_str << " " << c.ram;
  }
}

TEST_F(LinkerOptionsTest, EverySwitchInOrder) {
  project_.configuration->SetAttribute("DSTType", "2");
  project_.linker->SetAttribute("Lib", "1");
  project_.linker->SetAttribute("DWarm", "85 126");
  project_.linker->SetAttribute("Xstack", "0x100,0x30");
  project_.linker->SetAttribute("Data", "0x20,0x80");
  project_.linker->SetAttribute("Seg", "CSEG2,CONST2");
  project_.linker->SetAttribute("Path", "C:\\lib1|C:\\lib2\\");
  project_.linker->SetAttribute("Misc", "--verbose");
  project_.linker->SetAttribute("LibFile", "a.lib;C:\\x\\b.lib");
  // The expected order mirrors the build order. Path contains "|" and is split only there, and
  // lib2's trailing backslash is doubled; LibFile has no "|" and is split at ";".
  EXPECT_EQ(" --model-large --nostdlib --disable-warning 85 --disable-warning 126"
            " --xstack-loc 0x100 --stack-loc 0x30 --data-loc 0x20 --idata-loc 0x80"
            " --codeseg CSEG2 --constseg CONST2 --debug  --out-fmt-ihx"
            " --lib-path \"C:\\lib1\" --lib-path \"C:\\lib2\\\\\" --verbose"
            " \"a.lib\" \"C:\\x\\b.lib\"",
            Build());
}

TEST_F(LinkerOptionsTest, SegmentNamesAndModels) {
  // Each side of the comma is emitted only when it is non-empty; without a comma nothing is.
  const std::pair<const char*, const char*> segments[] = {
      {",CONST", " --constseg CONST"}, {"CODE,", " --codeseg CODE"}, {"NOCOMMA", ""}, {",", ""}};
  project_.output->SetAttribute("OutType", "1");
  for (const auto& [seg, expected] : segments) {
    project_.linker->SetAttribute("Seg", seg);
    EXPECT_EQ(std::string(" --model-small") + expected, Build()) << seg;
  }
  // DSTType 9 is out of range and falls back to the small model.
  const std::pair<const char*, const char*> models[] = {
      {"1", " --model-medium"}, {"3", " --model-flat24"}, {"9", " --model-small"}};
  for (const auto& [dst, expected] : models) {
    project_.configuration->SetAttribute("DSTType", dst);
    // Seg is still "," from the last loop pass and OutType is 1, so the model switch is the whole
    // text.
    EXPECT_EQ(expected, Build()) << dst;
  }
}

TEST_F(LinkerOptionsTest, MissingSectionsLeaveTheirSwitchesOut) {
  // With every pointer null, only the default model switch remains. A null linker section drops
  // every linker switch but the output ones.
  EXPECT_EQ(" --model-small", BuildLinkerOptions(defaults_, nullptr, nullptr, nullptr));
  EXPECT_EQ(" --model-small --debug  --out-fmt-ihx",
            BuildLinkerOptions(defaults_, project_.configuration, nullptr, project_.output));
}

TEST(LinkerListsTest, Splitting) {
  EXPECT_EQ("", WarningSwitches(""));
  EXPECT_EQ(" --disable-warning 85 --disable-warning 126", WarningSwitches("85  126 "));
  EXPECT_EQ("", LibraryFolderSwitches(""));
  // A "|" in the list makes ";" part of a folder name; without "|", the ";" splits.
  EXPECT_EQ(" --lib-path \"C:\\a;b\" --lib-path \"c\"", LibraryFolderSwitches("C:\\a;b|c"));
  EXPECT_EQ(" --lib-path \"C:\\a\" --lib-path \"b\\\\\"", LibraryFolderSwitches("C:\\a;b\\"));
  // Doubled and trailing separators name nothing.
  EXPECT_EQ(" \"a.lib\" \"b.lib\"", SplitList("a.lib;;b.lib;", " ", ';'));
  EXPECT_EQ("", SplitList("|", " ", '|'));
}

}  // namespace
