/*
 * Checks the assembler switches built over a ProjectTree fixture: the fixture's defaults, each
 * listing choice, inheritance through a group, the joining of Misc texts and the page form.
 */
#include "cmdline/assembler_options.h"

#include <gtest/gtest.h>

#include "testing/test_tree.h"

namespace {

class AssemblerOptionsTest : public ::testing::Test {
 protected:
  std::string BuildFor(const XmlNode* file, const XmlNode* own) {
    return BuildAssemblerOptions(defaults_, nullptr, file, own, project_.configuration);
  }

  ProjectDefaults defaults_;
  ProjectTree project_;
};

TEST_F(AssemblerOptionsTest, DefaultsLeaveOutTheEmptyIncludeFolder) {
  // With no tool-chain include path no -I appears; setting one adds it, quoted, at the end.
  EXPECT_EQ(" -x -l -o -c -s", BuildFor(project_.configuration, project_.asmparam));
  defaults_.include_paths = "C:\\sdcc\\include";
  EXPECT_EQ(" -x -l -o -c -s -I\"C:\\sdcc\\include\"",
            BuildFor(project_.configuration, project_.asmparam));
}

TEST_F(AssemblerOptionsTest, ListingChoices) {
  struct Case {
    const char* asm_listing;
    const char* debug_info;
    const char* expected;
  };
  // A first value of 0 drops every listing switch even with the others set, and the last case
  // shows unread values choosing nothing.
  const Case cases[] = {
      {"0,2,1,1,1", "1", ""},
      {"1,0,0,0,0", "1", " -d"},
      {"1,1,1,0,0", "1", " -q -l"},
      {"1,9,0,1,0", "0", " -o"},
      {"1,2,0,0,1", "1", " -x -s"},
      {"1", "1", ""},
  };
  for (const Case& c : cases) {
    project_.list->SetAttribute("Asm", c.asm_listing);
    project_.output->SetAttribute("DBGInfo", c.debug_info);
    EXPECT_EQ(c.expected, BuildFor(project_.configuration, project_.asmparam)) << c.asm_listing;
  }
}

TEST_F(AssemblerOptionsTest, FileInheritsFlagsThroughItsGroups) {
  project_.asmparam->SetAttribute("Language", "1,0,0,1");
  project_.asmparam->SetAttribute("Def", "BOARD=2");
  project_.asmparam->SetAttribute("Inc", "C:\\asm");
  XmlNode* group = AddChild(project_.files, "Filter");
  AddFileAsmParam(group, {{"Language", "2,1,2,2"}, {"Def", "GROUP"}, {"Inc", "grp\\"}});
  XmlNode* file = AddChild(group, "File");
  XmlNode* own = AddFileAsmParam(file, {{"Def", "FILE"}});
  // Definitions run file, group, project. The group's 1 in the second slot gives -g and wins over
  // the project's 0, while the project fills slots one and four for -j and -p. The group folder's
  // trailing backslash is doubled before the closing quote.
  EXPECT_EQ(" -DFILE -DGROUP -DBOARD=2 -j -g -p -x -l -o -c -s -I\"grp\\\\\" -I\"C:\\asm\"",
            BuildFor(file, own));
}

TEST_F(AssemblerOptionsTest, FurtherSwitchesJoinWithSingleBlanks) {
  struct Case {
    const char* file_misc;
    const char* project_misc;
    const char* expected_tail;
  };
  // In the third case the empty project Misc is not the single blank, so it is joined after -w
  // with a blank, and the final leading blank makes " -w ".
  const Case cases[] = {
      {"-w", "-y", " -w -y"},
      {" ", "-y", " -y"},       // exactly one blank is ignored
      {"-w", "", " -w "},       // an empty value after a real one leaves a trailing blank
      {"", "", ""},
  };
  for (const Case& c : cases) {
    ProjectTree project;
    // Listing is switched off, so only the Misc tail is left to compare.
    project.list->SetAttribute("Asm", "0,0,0,0,0");
    project.asmparam->SetAttribute("Misc", c.project_misc);
    XmlNode* file = AddChild(project.files, "File");
    XmlNode* own = AddFileAsmParam(file, {{"Misc", c.file_misc}});
    EXPECT_EQ(c.expected_tail,
              BuildAssemblerOptions(defaults_, nullptr, file, own, project.configuration))
        << "'" << c.file_misc << "' '" << c.project_misc << "'";
  }
}

TEST_F(AssemblerOptionsTest, PageFormReadsOnlyTheGivenSections) {
  XmlNode* group = AddChild(project_.files, "Filter");
  AddFileAsmParam(group, {{"Def", "GROUP"}, {"Language", "1,1,1,1"}});
  XmlNode* file = AddChild(group, "File");
  XmlNode* own = AddFileAsmParam(file, {{"Language", "2,1,2,2"}});
  XmlNode list("SDCC_List");
  list.SetAttribute("Asm", "1,0,0,1,0");
  XmlNode output("SDCC_Output");
  output.SetAttribute("DBGInfo", "1");
  // Only own's Language counts here, giving -g alone, and the group's definition and flags are not
  // read; -c follows DBGInfo only when -o is present.
  EXPECT_EQ(" -g -d -o -c", BuildAssemblerOptions(defaults_, &output, &list, own, nullptr));
  output.SetAttribute("DBGInfo", "0");
  EXPECT_EQ(" -g -d -o", BuildAssemblerOptions(defaults_, &output, &list, own, nullptr));
  EXPECT_EQ("", BuildAssemblerOptions(defaults_, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
