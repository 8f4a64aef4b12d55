/*
 * Drives the linker page through a one-page property sheet. Each test checks what clicks, typing
 * and leaving fields put in the page's working copy, the live SDCC_Linker node and the engine's
 * counters. LinkerFixture builds a Debug configuration and looks up SDCC_Linker after the engine's
 * NodeAdded call. It then seeds the section's keys and clones it through SetUp.
 */
#include "ui/pages/link_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/controls/path_list_dlg.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

std::string Attr(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "<none>";
}

// The linker page alone in a sheet, on a configuration with its default sections.
struct LinkerFixture {
  explicit LinkerFixture(Attributes linker_keys = {}) {
    t.Initialize();
    configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
    t.engine.NodeAdded(configuration);
    t.engine.project_root = t.root.get();
    linker = configuration->FindChild("SDCC_Linker");
    // The keys go onto the live section before SetUp, so the copy cloned there starts with them.
    for (const auto& [key, value] : linker_keys) linker->SetAttribute(key, value);
    page.SetUp(configuration, linker, configuration->FindChild("SDCC_Output"));
    sheet.AddPage(&page);
    // Zeroed after setup so a test counts only the replacements the page itself causes.
    t.host.replacements = 0;
  }
  std::string Copy(const char* key) const { return Attr(page.working_copy(), key); }

  TestEngine t;
  XmlNode* configuration = nullptr;
  XmlNode* linker = nullptr;
  // Declared after t, so the engine exists when the page binds to it; the sheet, declared later,
  // is destroyed first.
  CLinkPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

TEST(LinkPage, UseTargetLayoutDisablesTheFourPlacementFields) {
  LinkerFixture f({{"UseDef", "1"}});
  ui::SheetDriver drive(f.sheet);
  // With UseDef 1 these four are disabled while the internal RAM length stays editable; unticking
  // the box enables them and writes UseDef "0".
  const int placed[] = {CLinkPage::kXramStart, CLinkPage::kXramLength, CLinkPage::kCodeStart,
                        CLinkPage::kCodeLength};
  EXPECT_EQ(drive.Check(CLinkPage::kUseTarget), ui::kChecked);
  for (int id : placed) EXPECT_FALSE(drive.Enabled(id)) << id;
  EXPECT_TRUE(drive.Enabled(CLinkPage::kIramLength));
  drive.Click(CLinkPage::kUseTarget);
  for (int id : placed) EXPECT_TRUE(drive.Enabled(id)) << id;
  EXPECT_EQ(f.Copy("UseDef"), "0");
}

TEST(LinkPage, AddressFieldsAreNormalisedAndStoredInTheirLists) {
  LinkerFixture f({{"UseDef", "0"}, {"Ram", "0,0x100,0x80"}, {"Xstack", "-1,-1"},
                   {"Seg", "CSEG,CONST"}});
  ui::SheetDriver drive(f.sheet);
  // A stored value shows as four hex digits (0x100 as 0x0100), -1 shows as an empty field, and Seg
  // splits at its comma into the two segment fields.
  EXPECT_EQ(drive.Text(CLinkPage::kXramLength), "0x0100");
  EXPECT_EQ(drive.Text(CLinkPage::kXstackStart), "");
  EXPECT_EQ(drive.Text(CLinkPage::kCodeSegment), "CSEG");
  EXPECT_EQ(drive.Text(CLinkPage::kConstSegment), "CONST");

  drive.ClearField(CLinkPage::kXramStart);
  drive.TypeChars(CLinkPage::kXramStart, "8000");
  drive.LeaveField(CLinkPage::kXramStart);
  // Decimal 8000 becomes 0x1f40 on leaving; writing Ram normalises all three values, so 0x80 is
  // stored as 0x0080.
  EXPECT_EQ(drive.Text(CLinkPage::kXramStart), "0x1f40");
  EXPECT_EQ(f.Copy("Ram"), "0x1f40,0x0100,0x0080");
  drive.ClearField(CLinkPage::kIramLength);
  // Clearing a field writes -1 at once, without leaving it.
  EXPECT_EQ(f.Copy("Ram"), "0x1f40,0x0100,-1");
  drive.TypeChars(CLinkPage::kXstackStart, "0x10");
  drive.TypeChars(CLinkPage::kStackStart, "0x20");
  // Typing into the next field left the first one, which was normalised.
  EXPECT_EQ(f.Copy("Xstack"), "0x0010,0x20");
  // Not a number: the normaliser says so and the field is emptied.
  drive.TypeChars(CLinkPage::kDataStart, "zz");
  drive.LeaveField(CLinkPage::kDataStart);
  // Only one message is raised, and Data stores -1 for the rejected field.
  ASSERT_EQ(drive.messages().size(), 1u);
  EXPECT_EQ(drive.messages()[0].text, "您输入的数值含有非法字符");
  EXPECT_EQ(f.Copy("Data"), "-1,-1");
  drive.ClearField(CLinkPage::kConstSegment);
  // An emptied segment keeps its comma, so Seg still has two slots.
  EXPECT_EQ(f.Copy("Seg"), "CSEG,");
}

TEST(LinkPage, LeavingAnUnchangedFieldChangesNothing) {
  LinkerFixture f({{"UseDef", "0"}, {"Code", "0,0x2000"}});
  ui::SheetDriver drive(f.sheet);
  drive.Focus(CLinkPage::kCodeLength);
  drive.LeaveField(CLinkPage::kCodeLength);
  // Leaving a field whose value did not change neither marks the page nor, on OK, replaces the
  // live section.
  EXPECT_FALSE(f.page.IsModified());
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(f.t.host.replacements, 0);
}

TEST(LinkPage, DefaultsEmptyEveryFieldAndUseTheTargetLayout) {
  LinkerFixture f({{"UseDef", "0"}, {"Ram", "0,0x100,0x80"}, {"Seg", "CSEG,CONST"},
                   {"DWarm", "85"}, {"Misc", "--x"}});
  ui::SheetDriver drive(f.sheet);
  f.page.RestoreDefaults();
  for (int id : {CLinkPage::kXramStart, CLinkPage::kIramLength, CLinkPage::kCodeSegment,
                 CLinkPage::kConstSegment, CLinkPage::kWarnings, CLinkPage::kMisc}) {
    EXPECT_EQ(drive.Text(id), "") << id;
  }
  // Defaults keep the list shapes: two empty segment slots, three -1 placements, and Lib set to 0.
  EXPECT_EQ(f.Copy("Seg"), ",");
  EXPECT_EQ(f.Copy("Ram"), "-1,-1,-1");
  EXPECT_EQ(f.Copy("UseDef"), "1");
  EXPECT_EQ(f.Copy("Lib"), "0");
  EXPECT_EQ(drive.Check(CLinkPage::kUseTarget), ui::kChecked);
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(Attr(f.linker, "Ram"), "-1,-1,-1");
  // OK stores the defaults at change level 1 without adding a Rebuild key to the configuration.
  EXPECT_EQ(Attr(f.configuration, "Rebuild"), "<none>");
  EXPECT_EQ(f.t.engine.change_level, 1);
}

TEST(LinkPage, LibraryListsGoThroughThePathListDialog) {
  LinkerFixture f({{"LibFile", "a.lib"}});
  ui::SheetDriver drive(f.sheet);
  // The queued file is absolute under the project folder. It comes back relative, is joined to the
  // existing entry with "|", and shows up in the preview.
  drive.services().QueueFiles(std::vector<std::string>{"Z:\\w\\lib\\m.lib"});
  drive.services().QueueDialog([](ui::Dialog& d) {
    ui::DialogActions act(d);
    act.Click(ui::CPathListDlg::kIdToolButtons[0]);
    act.Click(ui::CPathListDlg::kIdBrowse);
    act.PressOk();
  });
  drive.Click(CLinkPage::kLibraryFilesButton);
  EXPECT_EQ(f.Copy("LibFile"), "a.lib|.\\lib\\m.lib");
  EXPECT_EQ(drive.Text(CLinkPage::kLibraryFiles), "a.lib|.\\lib\\m.lib");
  EXPECT_NE(drive.Text(CLinkPage::kPreview).find("m.lib"), std::string::npos);
}

}  // namespace
