/*
 * Checks the listing page through a one-page sheet. It covers how Load turns Path and Asm into box
 * labels, checks and enabled states, and how clicks rewrite Asm in the working copy. It also
 * checks what OK, Apply and the defaults store in the live SDCC_List node. ListFixture seeds that
 * node with the default keys unless a test passes its own; Stored reads the live node and Working
 * reads the copy.
 */
#include "ui/pages/list_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

using P = CListPage;

struct ListFixture {
  explicit ListFixture(Attributes keys = {{"Path", ".\\DebugRel"},
                                          {"Asm", "1,2,1,1,1"},
                                          {"CLan", "1"},
                                          {"Link", "0"}}) {
    t.Initialize();
    XmlNode* configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
    list = AddChild(configuration, "SDCC_List", keys);
    page.SetUp(list);
    sheet.AddPage(&page);
  }
  std::string Stored(const char* key) const {
    const char* value = list->GetAttribute(key);
    return value ? value : "(none)";
  }
  std::string Working(const char* key) const {
    const char* value = page.working_copy()->GetAttribute(key);
    return value ? value : "(none)";
  }

  TestEngine t;
  XmlNode* list = nullptr;
  CListPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

TEST(ListPage, LoadShowsTheFolderInTheBoxTextsAndTheAsmSwitches) {
  ListFixture f({{"Path", ".\\DebugRel"}, {"Asm", "1,2,0,1,1"}, {"CLan", "1"}});
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(P::kFolder), ".\\DebugRel");
  EXPECT_EQ(drive.Text(P::kAsmListing), "汇编列表(&A):.\\DebugRel*.lst");
  EXPECT_EQ(drive.Text(P::kCListing), "&C 编译列表:.\\DebugRel*.lst");
  EXPECT_EQ(drive.Text(P::kLinkListing), "连接列表(&i):.\\DebugRel.map");
  EXPECT_EQ(drive.Check(P::kAsmListing), ui::kChecked);
  EXPECT_EQ(drive.Check(P::kLstFile), ui::kUnchecked);
  EXPECT_EQ(drive.Check(P::kRelFile), ui::kChecked);
  EXPECT_EQ(drive.Selection(P::kNumberBase), 2);
  // The hidden base list still holds its selection, and the C listing box is shown ticked but
  // disabled.
  EXPECT_FALSE(drive.Visible(P::kNumberBase));
  EXPECT_EQ(drive.Check(P::kCListing), ui::kChecked);
  EXPECT_EQ(drive.Check(P::kLinkListing), ui::kUnchecked);
  EXPECT_FALSE(drive.Enabled(P::kCListing));
  EXPECT_TRUE(drive.Enabled(P::kLstFile));
  // Loading alone does not mark the page, so Apply stays off.
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
}

TEST(ListPage, AsmListingBoxEnablesTheFileBoxesAndKeepsTheOtherFields) {
  ListFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.Click(P::kAsmListing);
  // Only the first of the five values flips; the base and the three file flags are kept.
  EXPECT_EQ(f.Working("Asm"), "0,2,1,1,1");
  for (int id : {P::kLstFile, P::kRelFile, P::kSymFile}) EXPECT_FALSE(drive.Enabled(id));
  drive.Click(P::kAsmListing);
  EXPECT_TRUE(drive.Enabled(P::kSymFile));
  drive.Click(P::kSymFile);
  EXPECT_EQ(f.Working("Asm"), "1,2,1,1,0");
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(f.Stored("Asm"), "1,2,1,1,0");
  EXPECT_EQ(f.t.engine.change_level, 1);
}

TEST(ListPage, ShortOrOddAsmValues) {
  const struct {
    const char* asm_value;  // null: no Asm
    int base;               // selection shown in the hidden list
    const char* after_click;  // Asm after a click on the symbol box
  } cases[] = {
      {nullptr, 0, "0,0,0,0,1"},
      {"1", 0, "1,0,0,0,1"},
      {"1,3,1,1,1", -1, "1,-1,1,1,0"},  // not an index of the list: written back as -1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asm_value ? c.asm_value : "(none)");
    ListFixture f({{"Path", ".\\Debug"}});
    // The key is set on the live node after the fixture's SetUp, so SetUp runs again to clone it
    // into the copy.
    if (c.asm_value) f.list->SetAttribute("Asm", c.asm_value);
    f.page.SetUp(f.list);
    ui::SheetDriver drive(f.sheet);
    // A base of 3 is past the list's items, so the selection reads -1.
    EXPECT_EQ(drive.Selection(P::kNumberBase), c.base);
    // With Asm off the symbol box starts disabled; enabling it lets the click reach OnAsmChanged,
    // which flips the last value from 0 to 1 or from 1 to 0.
    f.page.EnableItem(P::kSymFile, true);  // the disabled box, clicked anyway
    drive.Click(P::kSymFile);
    EXPECT_EQ(f.Working("Asm"), c.after_click);
  }
}

TEST(ListPage, DefaultsLeaveCLanAndLinkAlone) {
  ListFixture f({{"Path", ".\\x"}, {"Asm", "0,0,0,0,0"}, {"CLan", "1"}, {"Link", "1"}});
  ui::SheetDriver drive(f.sheet);
  f.page.RestoreDefaults();
  EXPECT_EQ(drive.Text(P::kFolder), ".\\DebugRel");
  EXPECT_EQ(drive.Check(P::kAsmListing), ui::kChecked);
  ASSERT_TRUE(drive.PressApply());
  EXPECT_EQ(f.Stored("Path"), ".\\DebugRel");
  EXPECT_EQ(f.Stored("Asm"), "1,2,1,1,1");
  // Defaults leave CLan and Link as they were, even after apply.
  EXPECT_EQ(f.Stored("CLan"), "1");
  EXPECT_EQ(f.Stored("Link"), "1");
}

TEST(ListPage, ChosenFolderEndsWithTheSeparatorAndRoundTrips) {
  ListFixture f;
  // With this folder present, the browser starts in the stored folder resolved against the
  // project, Z:\w\DebugRel.
  f.t.fs.AddFolder("Z:\\w\\DebugRel");
  {
    ui::SheetDriver drive(f.sheet);
    drive.services().QueueFolder(ui::FolderChoice{"Z:\\w\\lst", "lst"});
    drive.Click(P::kChooseFolder);
    EXPECT_EQ(drive.services().folder_requests()[0].initial, "Z:\\w\\DebugRel");
    // The choice comes back relative to the project and ending with "\", so the pattern follows it
    // without another separator.
    EXPECT_EQ(drive.Text(P::kFolder), ".\\lst\\");
    EXPECT_EQ(drive.Text(P::kAsmListing), "汇编列表(&A):.\\lst\\*.lst");
    ASSERT_TRUE(drive.PressOk());
  }
  EXPECT_EQ(f.Stored("Path"), ".\\lst\\");
  // A fresh page on the same live node shows the stored folder and the unchanged base.
  CListPage again(f.t.engine);
  again.SetUp(f.list);
  ui::PropertySheet sheet("again");
  sheet.AddPage(&again);
  ui::SheetDriver drive(sheet);
  EXPECT_EQ(drive.Text(P::kLinkListing), "连接列表(&i):.\\lst\\.map");
  EXPECT_EQ(drive.Selection(P::kNumberBase), 2);
}

}  // namespace
