/*
 * Checks the output page through a one-page sheet. It covers how Load splits OutName into the
 * folder and name fields and how each control writes the working copy. It also checks what OK and
 * Apply store in the live SDCC_Output node and which change level the engine records.
 * OutputFixture seeds that node with a full set of keys unless a test passes its own, and gives
 * "demo" as the default name.
 */
#include "ui/pages/output_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

using P = COutputPage;

// A configuration "Debug" of Z:\w\demo.prj whose SDCC_Output holds the given keys, and a
// sheet holding only the output page.
struct OutputFixture {
  explicit OutputFixture(Attributes keys = {{"OutName", "0,.\\Debug\\demo"},
                                            {"OutType", "0"},
                                            {"DBGInfo", "1"},
                                            {"OutFormat", "1"}}) {
    t.Initialize();
    XmlNode* configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
    output = AddChild(configuration, "SDCC_Output", keys);
    page.SetUp(output, "demo");
    sheet.AddPage(&page);
  }
  std::string Stored(const char* key) const {
    const char* value = output->GetAttribute(key);
    return value ? value : "(none)";
  }
  std::string Working(const char* key) const {
    const char* value = page.working_copy()->GetAttribute(key);
    return value ? value : "(none)";
  }

  TestEngine t;
  XmlNode* output = nullptr;
  COutputPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

TEST(OutputPage, LoadSplitsOutNameAndShowsTheResultingFiles) {
  OutputFixture f({{"OutName", "0,.\\Debug\\demo"}, {"DBGInfo", "1"}, {"OutFormat", "5"}});
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(P::kFolder), ".\\Debug");
  EXPECT_EQ(drive.Text(P::kName), "demo");
  EXPECT_EQ(drive.Text(P::kExecutable), "创建可执行文件:.\\Debug\\demo.cdb");
  EXPECT_EQ(drive.Text(P::kLibrary), "创建库文件:.\\Debug\\demo.lib");
  EXPECT_EQ(drive.Check(P::kExecutable), ui::kChecked);
  EXPECT_EQ(drive.Check(P::kDebugInfo), ui::kChecked);
  EXPECT_EQ(drive.Text(P::kFormat), "Intel HEX文件(.hex)");  // 5 shows as the last format
  // Showing the clamped selection does not rewrite the stored format.
  EXPECT_EQ(f.Working("OutFormat"), "5");
  // Loading does not mark the page.
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
}

TEST(OutputPage, OddOutNamesShowWithoutHarm) {
  const struct {
    const char* out_name;  // null: no OutName at all
    const char* folder;
    const char* name;
  } cases[] = {
      {"0,demo", "demo", "demo"},  // no "\": the whole rest in both fields
      {"0", "", ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out_name ? c.out_name : "(none)");
    // Passing no keys leaves SDCC_Output empty; SetUp runs again after OutName is set so the copy
    // picks it up.
    OutputFixture f({});
    if (c.out_name) f.output->SetAttribute("OutName", c.out_name);
    f.page.SetUp(f.output, "demo");
    ui::SheetDriver drive(f.sheet);
    EXPECT_EQ(drive.Text(P::kFolder), c.folder);
    EXPECT_EQ(drive.Text(P::kName), c.name);
  }
}

TEST(OutputPage, LibraryDisablesDebugAndFormatAndIsStoredOnOk) {
  OutputFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.Click(P::kLibrary);
  EXPECT_EQ(f.Working("OutType"), "1");
  EXPECT_FALSE(drive.Enabled(P::kDebugInfo));
  EXPECT_FALSE(drive.Enabled(P::kFormat));
  drive.Click(P::kExecutable);
  EXPECT_EQ(f.Working("OutType"), "0");
  EXPECT_TRUE(drive.Enabled(P::kDebugInfo));
  EXPECT_TRUE(drive.Enabled(P::kFormat));
  drive.Click(P::kLibrary);
  EXPECT_EQ(f.Stored("OutType"), "0");  // nothing reaches the tree before OK
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(f.Stored("OutType"), "1");
  // A kind change alone records change level 1.
  EXPECT_EQ(f.t.engine.change_level, 1);
}

TEST(OutputPage, TypedNameIsJoinedToTheFolderUpTo260Characters) {
  OutputFixture f;
  ui::SheetDriver drive(f.sheet);
  // Each typed character raises a change notice, so OutName follows the field keystroke by
  // keystroke.
  drive.ClearField(P::kName);
  drive.TypeChars(P::kName, "app");
  EXPECT_EQ(f.Working("OutName"), "0,.\\Debug\\app");
  EXPECT_EQ(drive.Text(P::kLibrary), "创建库文件:.\\Debug\\app.lib");

  // The folder is not part of the name field, so "app" plus 257 characters makes 260, the most
  // accepted.
  drive.TypeChars(P::kName, std::string(257, 'x'));  // 260 characters in all
  EXPECT_EQ(f.Working("OutName"), "0,.\\Debug\\app" + std::string(257, 'x'));
  drive.TypeChars(P::kName, "y");
  // The 261st character is refused and OutName keeps the 260-character name.
  EXPECT_EQ(f.Working("OutName"), "0,.\\Debug\\app" + std::string(257, 'x'));
}

TEST(OutputPage, DebugBoxRaisesLevelTwoOnlyAfterAnOddNumberOfClicks) {
  for (int clicks : {1, 2, 3}) {
    SCOPED_TRACE(clicks);
    OutputFixture f;
    ui::SheetDriver drive(f.sheet);
    for (int i = 0; i < clicks; ++i) drive.Click(P::kDebugInfo);
    // Odd counts leave the box unticked (DBGInfo 0) and raise level 2; two clicks restore 1 and
    // note only level 1.
    EXPECT_EQ(f.Working("DBGInfo"), clicks % 2 ? "0" : "1");
    ASSERT_TRUE(drive.PressOk());
    EXPECT_EQ(f.t.engine.change_level, clicks % 2 ? 2 : 1);
  }
}

TEST(OutputPage, DefaultsWriteTheDefaultNameInDebugRel) {
  OutputFixture f({{"OutName", "0,.\\Rel\\other"},
                   {"OutType", "1"},
                   {"DBGInfo", "0"},
                   {"OutFormat", "0"}});
  ui::SheetDriver drive(f.sheet);
  // Defaults turn a library in .\Rel back into a program under the default name in .\DebugRel,
  // with debug information and format 1.
  f.page.RestoreDefaults();
  EXPECT_EQ(drive.Text(P::kFolder), ".\\DebugRel");
  EXPECT_EQ(drive.Text(P::kName), "demo");
  EXPECT_EQ(drive.Check(P::kExecutable), ui::kChecked);
  EXPECT_EQ(drive.Check(P::kLibrary), ui::kUnchecked);
  EXPECT_TRUE(drive.Enabled(P::kDebugInfo));
  ASSERT_TRUE(drive.PressApply());
  EXPECT_EQ(f.Stored("OutName"), "0,.\\DebugRel\\demo");
  EXPECT_EQ(f.Stored("OutType"), "0");
  EXPECT_EQ(f.Stored("DBGInfo"), "1");
  EXPECT_EQ(f.Stored("OutFormat"), "1");
}

TEST(OutputPage, ChosenFolderIsStoredRelativeToTheProject) {
  OutputFixture f;
  // The stored folder exists under the project, so the browser opens there.
  f.t.fs.AddFolder("Z:\\w\\Debug");
  ui::SheetDriver drive(f.sheet);
  drive.services().QueueFolder(ui::FolderChoice{"Z:\\w\\bin", "bin"});
  drive.Click(P::kChooseFolder);
  ASSERT_EQ(drive.services().folder_requests().size(), 1u);
  EXPECT_EQ(drive.services().folder_requests()[0].title, "请选择目录:");
  EXPECT_EQ(drive.services().folder_requests()[0].initial, "Z:\\w\\Debug");
  // The choice comes back relative to the project, with a trailing separator.
  EXPECT_EQ(drive.Text(P::kFolder), ".\\bin\\");
  EXPECT_EQ(f.Working("OutName"), "0,.\\bin\\demo");
  EXPECT_EQ(drive.Text(P::kExecutable), "创建可执行文件:.\\bin\\demo.cdb");
  // A name typed after the choice joins without a second separator.
  drive.TypeChars(P::kName, "2");
  EXPECT_EQ(f.Working("OutName"), "0,.\\bin\\demo2");
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(f.Stored("OutName"), "0,.\\bin\\demo2");
}

TEST(OutputPage, CancelledOrVirtualChoiceChangesNothing) {
  OutputFixture f;  // Z:\w\Debug does not exist: the browser starts in the project folder
  ui::SheetDriver drive(f.sheet);
  // The first click is cancelled and the second returns an entry with no file-system path; neither
  // changes a field or marks the page.
  drive.services().QueueFolder(std::nullopt);
  drive.services().QueueFolder(ui::FolderChoice{"", "控制面板"});
  drive.Click(P::kChooseFolder);
  drive.Click(P::kChooseFolder);
  // Only the first request is checked; its start falls back to the project folder.
  EXPECT_EQ(drive.services().folder_requests()[0].initial, "Z:\\w");
  EXPECT_EQ(drive.Text(P::kFolder), ".\\Debug");
  EXPECT_EQ(f.Working("OutName"), "0,.\\Debug\\demo");
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
}

TEST(OutputPage, RoundTripThroughTheTree) {
  OutputFixture f;
  {
    ui::SheetDriver drive(f.sheet);
    // "None" is the first format, stored as 0.
    drive.ChooseItem(P::kFormat, "None");
    drive.ClearField(P::kName);
    drive.TypeChars(P::kName, "fw");
    ASSERT_TRUE(drive.PressOk());
  }
  COutputPage again(f.t.engine);
  again.SetUp(f.output, "demo");
  ui::PropertySheet sheet("again");
  sheet.AddPage(&again);
  ui::SheetDriver drive(sheet);
  // A new page on the same live node reads back what the first one stored.
  EXPECT_EQ(drive.Text(P::kName), "fw");
  EXPECT_EQ(drive.Text(P::kFolder), ".\\Debug");
  EXPECT_EQ(drive.Text(P::kFormat), "None");
  EXPECT_EQ(f.Stored("OutFormat"), "0");
}

}  // namespace
