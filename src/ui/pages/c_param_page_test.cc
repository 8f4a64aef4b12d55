/*
 * Exercises CCParamPage through SheetDriver at project level and at the level of a Filter group.
 * The tests cover enabling of the optimisation switches by goal, three-state cycling, the
 * keystroke filter, defaults and the include-folder dialog. Changes stay in the working copy until
 * PressOk, and the tests check this against the live section and the Rebuild marks.
 */
#include "ui/pages/c_param_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/controls/path_list_dlg.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

constexpr int kGoal = CCParamPage::kGoal;
constexpr int kFirstSwitch = CCParamPage::kOptimise[0];

std::string Attr(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "<none>";
}

// A configuration with its default sections, a group under the project's files and the
// compiler page on its own in a sheet, at project or at group level.
struct CompilerFixture {
  // configuration_opt overrides the configuration's Opt before the page reads it. At group level
  // the new section defers in every field and carries uDef "OLD", and the page gets its own clone
  // as the third argument.
  explicit CompilerFixture(bool project_level, const char* configuration_opt = nullptr) {
    t.Initialize();
    configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
    t.engine.NodeAdded(configuration);
    t.engine.project_root = t.root.get();
    section = configuration->FindChild("SDCC_CParam");
    if (configuration_opt) section->SetAttribute("Opt", configuration_opt);
    group = AddChild(t.files, "Filter", {{"Name", "drivers"}});
    if (project_level) {
      page.SetUp(configuration, section, configuration->FindChild("SDCC_Output"), nullptr, true);
    } else {
      section = AddChild(group, "SDCC_CParam",
                         {{"Def", ""}, {"uDef", "OLD"}, {"Inc", ""}, {"Misc", ""},
                          {"Opt", "4,2,2,2,2,2,2,2"}, {"Language", "2,2,2,2,2,2,2,2,2"},
                          {"CStd", "4"}});
      page.SetUp(group, section, section->Clone(), configuration, false);
    }
    sheet.AddPage(&page);
  }

  // Declared before page, whose constructor takes a reference to t.engine.
  TestEngine t;
  XmlNode* configuration = nullptr;
  XmlNode* section = nullptr;
  XmlNode* group = nullptr;
  CCParamPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

TEST(CParamPage, DebugGoalDisablesTheSwitchesAndDefaultEnablesThem) {
  CompilerFixture f(true, "3,1,0,0,0,0,1,1");
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(kGoal), "调试（禁止优化）");
  for (int id : CCParamPage::kOptimise) EXPECT_FALSE(drive.Enabled(id)) << id;
  // Four entries: the deferring entry is added only at file level.
  EXPECT_EQ(drive.Items(kGoal).size(), 4u);
  ASSERT_TRUE(drive.ChooseItem(kGoal, "默认"));
  for (int id : CCParamPage::kOptimise) EXPECT_TRUE(drive.Enabled(id)) << id;
  // Choosing the entry at index 2 writes goal 2 as the first Opt field and keeps the seven switch
  // values.
  EXPECT_EQ(Attr(f.page.working_copy(), "Opt"), "2,1,0,0,0,0,1,1");
  EXPECT_TRUE(f.page.OptimisationSwitchesEnabled());
  // The live section changes only at apply, and then the configuration is marked.
  EXPECT_EQ(Attr(f.section, "Opt"), "3,1,0,0,0,0,1,1");
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(Attr(f.section, "Opt"), "2,1,0,0,0,0,1,1");
  EXPECT_EQ(Attr(f.configuration, "Rebuild"), "1");
  EXPECT_EQ(f.t.engine.change_level, 2);
}

TEST(CParamPage, FileLevelInheritsTheGoalAndCyclesThreeStates) {
  CompilerFixture f(false, "3,1,0,0,0,0,1,1");
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(kGoal), "*默认上一级");
  EXPECT_EQ(drive.Text(CCParamPage::kStandard), "*默认上一级");
  // "As the enclosing level" with a debug goal there: the switches stay off.
  EXPECT_FALSE(drive.Enabled(kFirstSwitch));
  EXPECT_FALSE(f.page.OptimisationSwitchesEnabled());
  ASSERT_TRUE(drive.ChooseItem(kGoal, "最短执行时间"));
  EXPECT_TRUE(drive.Enabled(kFirstSwitch));
  // Back to inheriting: the enclosing level decides again.
  ASSERT_TRUE(drive.ChooseItem(kGoal, 4));
  EXPECT_FALSE(drive.Enabled(kFirstSwitch));

  int box = CCParamPage::kLanguage[3];
  EXPECT_EQ(drive.Check(box), ui::kIndeterminate);
  // From indeterminate a click gives 0, then 1, then 2 again; only the fourth field changes.
  const char* expected[] = {"2,2,2,0,2,2,2,2,2", "2,2,2,1,2,2,2,2,2", "2,2,2,2,2,2,2,2,2"};
  for (const char* language : expected) {
    drive.Click(box);
    EXPECT_EQ(Attr(f.page.working_copy(), "Language"), language);
  }
  // One more edit so that PressOk has something to apply; the group gets Rebuild and the
  // configuration does not.
  drive.Click(CCParamPage::kLanguage[0]);
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(Attr(f.group, "Rebuild"), "1");
  EXPECT_EQ(Attr(f.configuration, "Rebuild"), "<none>");
}

TEST(CParamPage, InheritingAsksTheEnclosingLevelNotTheGoalThePageOpenedWith) {
  CompilerFixture f(false, "2,1,0,0,0,0,1,1");
  // SetUp runs again after the section changes, so the page opens with the group's own goal 3
  // rather than 4.
  f.section->SetAttribute("Opt", "3,2,2,2,2,2,2,2");
  f.page.SetUp(f.group, f.section, f.section->Clone(), f.configuration, false);
  ui::SheetDriver drive(f.sheet);
  EXPECT_FALSE(drive.Enabled(kFirstSwitch));  // the group's own debug goal
  // The configuration's goal is "默认": inheriting it allows the switches.
  ASSERT_TRUE(drive.ChooseItem(kGoal, 4));
  EXPECT_TRUE(drive.Enabled(kFirstSwitch));
  // The goal field becomes 4 and the switch fields keep the group's 2s.
  EXPECT_EQ(Attr(f.page.working_copy(), "Opt"), "4,2,2,2,2,2,2,2");
}

TEST(CParamPage, DefinitionsFieldTakesOnlyIdentifierCharacters) {
  CompilerFixture f(true);
  ui::SheetDriver drive(f.sheet);
  // '=', '-' and the two trailing bytes above 0x7F are refused; spaces, '_', '$' and '.' pass.
  drive.TypeChars(CCParamPage::kDefinitions, "A=1 b-c_$.9\xB6\xA8");
  EXPECT_EQ(drive.Text(CCParamPage::kDefinitions), "A1 bc_$.9");
  EXPECT_EQ(Attr(f.page.working_copy(), "Def"), "A1 bc_$.9");
  // Each space-separated definition becomes its own -D switch in the preview.
  EXPECT_NE(drive.Text(CCParamPage::kPreview).find(" -DA1 -Dbc_$.9"), std::string::npos)
      << drive.Text(CCParamPage::kPreview);
  // Backspace passes the filter, so two presses remove "9" and then ".".
  drive.TypeChars(CCParamPage::kDefinitions, "\b\b");
  EXPECT_EQ(Attr(f.page.working_copy(), "Def"), "A1 bc_$");
}

TEST(CParamPage, DefaultsFollowTheLevelAndKeepUndefinitions) {
  for (bool project_level : {true, false}) {
    CompilerFixture f(project_level);
    // uDef is set on the live section before SetUp, so the working copy cloned from it carries
    // "KEEP".
    f.section->SetAttribute("uDef", "KEEP");
    f.page.SetUp(f.page.owner(), f.section, project_level ? f.page.third() : f.section->Clone(),
                 f.page.configuration(), project_level);
    ui::SheetDriver drive(f.sheet);
    drive.TypeChars(CCParamPage::kDefinitions, "X");
    f.page.RestoreDefaults();
    const XmlNode* copy = f.page.working_copy();
    EXPECT_EQ(Attr(copy, "CStd"), project_level ? "1" : "4");
    EXPECT_EQ(Attr(copy, "Opt"), project_level ? "3,1,0,0,0,0,1,1" : "4,2,2,2,2,2,2,2");
    EXPECT_EQ(Attr(copy, "Language"),
              project_level ? "0,0,0,0,0,0,0,0,0" : "2,2,2,2,2,2,2,2,2");
    EXPECT_EQ(Attr(copy, "Def"), "");
    // RestoreDefaults writes no uDef, so both the copy and the field keep it.
    EXPECT_EQ(Attr(copy, "uDef"), "KEEP");
    EXPECT_EQ(drive.Text(CCParamPage::kUndefinitions), "KEEP");
    EXPECT_EQ(drive.Text(CCParamPage::kDefinitions), "");
  }
}

TEST(CParamPage, IncludeDialogStoresItsListOnlyWhenClosedWithOk) {
  CompilerFixture f(true);
  f.section->SetAttribute("Inc", "inc;lib");
  // SetUp runs again so the working copy picks up the Inc just set.
  f.page.SetUp(f.configuration, f.section, f.page.third(), nullptr, true);
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(CCParamPage::kInclude), "inc;lib");

  // Cancel, even with an edit open: nothing changes and nothing is marked.
  drive.services().QueueDialog([](ui::Dialog& d) {
    ui::DialogActions act(d);
    act.Click(ui::CPathListDlg::kIdToolButtons[0]);
    act.TypeChars(ui::CPathListDlg::kIdList, "new");
    act.PressCancel();
  });
  drive.Click(CCParamPage::kIncludeButton);
  EXPECT_EQ(Attr(f.page.working_copy(), "Inc"), "inc;lib");
  // Not marked, so OnApply would not touch the live section.
  EXPECT_FALSE(f.page.IsModified());

  drive.services().QueueDialog([](ui::Dialog& d) {
    ui::DialogActions act(d);
    EXPECT_EQ(d.GetWindowText(), "包含文件路径");
    // The stored "inc;lib" shows as two entries; the script deletes "lib", adds "src" and
    // confirms.
    act.ChooseItem(ui::CPathListDlg::kIdList, "lib");
    act.PressKey(ui::CPathListDlg::kIdList, ui::kVkDelete);
    act.Click(ui::CPathListDlg::kIdToolButtons[0]);
    act.TypeChars(ui::CPathListDlg::kIdList, "src");
    act.PressOk();
  });
  drive.Click(CCParamPage::kIncludeButton);
  // The confirmed list comes back joined by '|'.
  EXPECT_EQ(Attr(f.page.working_copy(), "Inc"), "inc|src");
  EXPECT_EQ(drive.Text(CCParamPage::kInclude), "inc|src");
  EXPECT_TRUE(f.page.IsModified());
}

}  // namespace
