/*
 * Tests of the properties tab on a File or a Filter of the test project, each on a sheet that
 * holds only a CFileCfgPage. The element and its SDCC_FileCfg section are live nodes in the
 * engine's file tree. By default the section holds the undetermined value 2 for both IncBld and
 * UseLocl. The tests cover what a file shows and how FileType picks the type item and the memory
 * lists, and that a group offers only the two switches. They also cover that switch edits stay in
 * the page's copy until Apply, that Apply without a click writes nothing, and that Apply keeps
 * marks another page set on the live element.
 */
#include "ui/pages/file_cfg_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

using P = CFileCfgPage;

// A file (or group) of Z:\w\demo.prj with its SDCC_FileCfg, and a sheet holding only the
// properties page.
struct FileCfgFixture {
  // The mode picks the element's tag: 1 adds a File, anything else a Filter. SetUp is given the
  // live nodes, and the page clones the element and its section from them.
  FileCfgFixture(int mode, Attributes element_keys,
                 Attributes section_keys = {{"IncBld", "2"}, {"UseLocl", "2"}}) {
    t.Initialize();
    configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
    element = AddChild(t.files, mode == 1 ? "File" : "Filter", element_keys);
    file_cfg = AddChild(element, "SDCC_FileCfg", section_keys);
    page.SetUp(configuration, element, file_cfg, mode);
    sheet.AddPage(&page);
  }
  // Reads the live section, so it shows only what Apply has written; a missing key gives "(none)".
  std::string Stored(const char* key) const {
    const char* value = file_cfg->GetAttribute(key);
    return value ? value : "(none)";
  }

  // t is declared first because the page takes t.engine when it is constructed.
  TestEngine t;
  XmlNode* configuration = nullptr;
  XmlNode* element = nullptr;
  XmlNode* file_cfg = nullptr;
  CFileCfgPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

// The path is shown relative to the project folder, and FileType 1 selects type item 0. The size
// and date come from the file system. Since FileType 1 is neither a library nor an object, all
// three memory lists stay disabled.
TEST(FileCfgPage, FileShowsPathTypeSizeAndDate) {
  FileCfgFixture f(1, {{"RelativePath", "src\\main.c"}, {"FileType", "1"}},
                   {{"IncBld", "1"}, {"UseLocl", "0"}});
  f.t.fs.AddFolder("Z:\\w\\src");
  // 2026-03-05 12:00 UTC: the same calendar day in every time zone of the test machines.
  f.t.fs.AddFile("Z:\\w\\src\\main.c", std::string(1234, 'c'), 1772712000);
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(P::kPath), ".\\src\\main.c");
  EXPECT_EQ(drive.Text(P::kType), "C语言源文件");
  EXPECT_EQ(drive.Text(P::kSize), "1234 Bytes");
  EXPECT_EQ(drive.Text(P::kDate), "Thu, Mar 05, 2026");
  EXPECT_EQ(drive.Check(P::kIncludeInBuild), ui::kChecked);
  EXPECT_EQ(drive.Check(P::kUseOwnSettings), ui::kUnchecked);
  for (int id : P::kMemoryLists) EXPECT_FALSE(drive.Enabled(id));
  EXPECT_TRUE(f.sheet.IsApplyEnabled());  // offered at once, as the framework page does
}

TEST(FileCfgPage, TypeListAndMemoryListsFollowFileType) {
  const struct {
    const char* file_type;  // null: no FileType
    int index;
    bool memory_lists;
  } cases[] = {
      {nullptr, -1, false}, {"0", -1, false}, {"2", 1, false}, {"3", 2, false},
      {"4", 3, false},      {"6", 5, true},   {"10", 4, true}, {"8", 6, false},
      {"5", 7, false},      {"11", 7, false},
  };
  // FileType maps to a type item: none or 0 gives no selection, and the unmapped values 5 and 11
  // give item 7. Only 6 and 10 enable the memory lists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_type ? c.file_type : "(none)");
    FileCfgFixture f(1, {{"RelativePath", "gone.c"}});
    if (c.file_type) f.element->SetAttribute("FileType", c.file_type);
    // SetUp runs again because the page cloned the element in the fixture's constructor, before
    // FileType was set; without this the copy would not see the new FileType.
    f.page.SetUp(f.configuration, f.element, f.file_cfg, 1);
    ui::SheetDriver drive(f.sheet);
    EXPECT_EQ(drive.Selection(P::kType), c.index);
    for (int id : P::kMemoryLists) EXPECT_EQ(drive.Enabled(id), c.memory_lists);
    EXPECT_EQ(drive.Text(P::kSize), "");  // the file does not exist
    EXPECT_EQ(drive.Text(P::kDate), "");
  }
}

// A group disables the path, type, size, date and memory-list controls. It keeps the two switches,
// both undetermined from the section's 2.
TEST(FileCfgPage, GroupOffersOnlyTheTwoSwitches) {
  FileCfgFixture f(0, {{"Name", "drivers"}});
  ui::SheetDriver drive(f.sheet);
  for (int id : {P::kPath, P::kType, P::kSize, P::kDate, P::kMemoryLists[0], P::kMemoryLists[1],
                 P::kMemoryLists[2]}) {
    EXPECT_FALSE(drive.Enabled(id)) << id;
  }
  EXPECT_EQ(drive.Text(P::kPath), "");
  EXPECT_EQ(drive.Check(P::kIncludeInBuild), ui::kIndeterminate);
  EXPECT_TRUE(drive.Enabled(P::kIncludeInBuild));
  EXPECT_TRUE(drive.Enabled(P::kUseOwnSettings));
}

// Apply is enabled from the start, yet without a click the page replaces no node and raises no
// change level, and the missing UseLocl stays missing.
TEST(FileCfgPage, ApplyWithoutAClickWritesNothing) {
  FileCfgFixture f(1, {{"RelativePath", "a.c"}, {"FileType", "1"}}, {{"IncBld", "2"}});
  ui::SheetDriver drive(f.sheet);
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(f.t.host.replacements, 0);
  EXPECT_EQ(f.Stored("UseLocl"), "(none)");
  EXPECT_EQ(f.t.engine.change_level, 0);
}

// Each click moves a switch from undetermined to off and then to on. The copy changes at once
// while the live section keeps "2" until OK. OK then replaces two nodes and notes level 3.
TEST(FileCfgPage, SwitchesCycleThroughTheirThreeStatesAndAreStored) {
  FileCfgFixture f(1, {{"RelativePath", "a.c"}, {"FileType", "1"}});
  ui::SheetDriver drive(f.sheet);
  drive.Click(P::kIncludeInBuild);  // undetermined -> off
  EXPECT_EQ(f.page.section_copy()->GetAttribute("IncBld"), std::string("0"));
  EXPECT_EQ(f.Stored("IncBld"), "2");
  drive.Click(P::kUseOwnSettings);
  drive.Click(P::kUseOwnSettings);  // undetermined -> off -> on
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(f.Stored("IncBld"), "0");
  EXPECT_EQ(f.Stored("UseLocl"), "1");
  EXPECT_EQ(f.t.host.replacements, 2);  // the element, then its section
  EXPECT_EQ(f.t.engine.change_level, 3);
}

// The defaults set both controls to undetermined and, after Apply, store 2 in the live section
// even where it held 0 and 1.
TEST(FileCfgPage, DefaultsStoreUndeterminedForBoth) {
  FileCfgFixture f(0, {{"Name", "drivers"}}, {{"IncBld", "0"}, {"UseLocl", "1"}});
  ui::SheetDriver drive(f.sheet);
  f.page.RestoreDefaults();
  EXPECT_EQ(drive.Check(P::kIncludeInBuild), ui::kIndeterminate);
  EXPECT_EQ(drive.Check(P::kUseOwnSettings), ui::kIndeterminate);
  ASSERT_TRUE(drive.PressApply());
  EXPECT_EQ(f.Stored("IncBld"), "2");
  EXPECT_EQ(f.Stored("UseLocl"), "2");
}

// Rebuild is set on the live element after the page cloned it. Apply clones the element again
// before replacing it, so the "1" survives next to the new IncBld.
TEST(FileCfgPage, ApplyKeepsMarksSetOnTheLiveElementMeanwhile) {
  FileCfgFixture f(1, {{"RelativePath", "a.c"}, {"FileType", "1"}, {"Rebuild", "0"}});
  ui::SheetDriver drive(f.sheet);
  // The compiler page marks the live file at an earlier Apply.
  f.element->SetAttribute("Rebuild", "1");
  drive.Click(P::kIncludeInBuild);
  ASSERT_TRUE(drive.PressOk());
  EXPECT_STREQ(f.element->GetAttribute("Rebuild"), "1");
  EXPECT_EQ(f.Stored("IncBld"), "0");
}

}  // namespace
