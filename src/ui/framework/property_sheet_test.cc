/*
 * Tests drive a three-page sheet through SheetDriver. Each RecordingPage appends its notifications
 * to one shared Log, so a test can compare the exact order of init, set, kill, apply, reset,
 * change and leave events. The fixture adds pages with templates 107, 116 and 309 and picks index
 * 1 before the sheet exists. As the first test's log shows, building a driver then creates and
 * shows only the file page. Further tests cover refusals, focus-leave checks, key filtering,
 * control behaviour, data exchange, rendering and a modal run through scripted services.
 */
#include "ui/framework/property_sheet.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/sheet_driver.h"
#include "ui/framework/sheet_render.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// Records its life cycle; can be told to refuse leaving or applying.
class RecordingPage : public PropertyPage {
 public:
  RecordingPage(int template_id, std::string name, Log& log)
      : PropertyPage(template_id), name_(std::move(name)), log_(log) {
    // Change and focus-leave on field 1067 are logged. A click on 1070 marks the page modified,
    // and that is what enables Apply in the tests.
    On(Notification::kChange, 1067, [this] { log_.push_back(name_ + ":change"); });
    On(Notification::kKillFocus, 1067, [this] { log_.push_back(name_ + ":leave"); });
    On(Notification::kClicked, 1070, [this] { SetModified(true); });
  }

  // Tests flip these flags to make the page refuse to leave or to apply.
  bool refuse_kill = false;
  bool refuse_apply = false;
  std::string output_name;
  int debug_info = 0;

  bool OnInitDialog() override {
    log_.push_back(name_ + ":init");
    return PropertyPage::OnInitDialog();
  }
  void DoDataExchange(DataExchange& dx) override {
    // The page templates differ, so the exchange runs only where field 1067 exists.
    if (GetDlgItem(1067)) {
      dx.Text(1067, output_name);
      dx.Check(1070, debug_info);
    }
  }
  bool OnSetActive() override {
    log_.push_back(name_ + ":set");
    return PropertyPage::OnSetActive();
  }
  bool OnKillActive() override {
    log_.push_back(name_ + ":kill");
    // The call is logged even when the page refuses. Because of the short-circuit, the base part
    // then does not read the controls into the fields.
    return !refuse_kill && PropertyPage::OnKillActive();
  }
  bool OnApply() override {
    log_.push_back(name_ + ":apply");
    return !refuse_apply;
  }
  void OnReset() override { log_.push_back(name_ + ":reset"); }
  // The definitions-field kind of filter: "=" never reaches the control.
  bool PreTranslateMessage(const Message& m) override {
    // Consumes only '=' typed into 1067; every other message goes on to the sheet and then to the
    // control.
    return m.kind == MessageKind::kChar && m.target_id == 1067 && m.key == '=';
  }

 private:
  std::string name_;
  Log& log_;
};

// Keeps Return and Escape from closing, as the settings sheet does.
class KeepOpenSheet : public PropertySheet {
 public:
  using PropertySheet::PropertySheet;
  bool PreTranslateMessage(const Message& m) override {
    // Consuming both keys here keeps the base PreTranslateMessage from pressing OK or Cancel.
    return m.kind == MessageKind::kKeyDown && (m.key == kVkReturn || m.key == kVkEscape);
  }
};

class SheetTest : public ::testing::Test {
 protected:
  Log log;
  RecordingPage output{107, "out", log};
  RecordingPage file{116, "file", log};
  RecordingPage debug{309, "debug", log};
  // Declared after the pages, so the sheet is destroyed first; its destructor detaches the pages
  // that are still alive.
  PropertySheet sheet{"Settings"};

  void SetUp() override {
    sheet.AddPage(&output);
    sheet.AddPage(&file);
    sheet.AddPage(&debug);
    // The sheet does not exist yet, so this only picks the first page; nothing is logged.
    sheet.SetActivePage(1);
  }
};

TEST_F(SheetTest, PagesAreCreatedWhenShownAndAppliedInPageOrder) {
  SheetDriver driver(sheet);
  EXPECT_EQ(log, (Log{"file:init", "file:set"}));
  EXPECT_EQ(driver.Tabs(), (std::vector<std::string>{"输出", "属性", "调试"}));
  // Selecting tab 0 creates the output page, which logs init and set before the log is cleared.
  ASSERT_TRUE(driver.SelectTab(0));
  log.clear();
  EXPECT_TRUE(driver.PressOk());
  // The debug page was never shown, so it is never applied.
  EXPECT_EQ(log, (Log{"out:kill", "out:apply", "file:apply"}));
  EXPECT_TRUE(sheet.IsEnded());
  EXPECT_EQ(sheet.result(), kIdOk);
}

// A sheet's own pages are members, so they end before the sheet does; the sheet must not
// reach them afterwards (a sanitized build checks the end of OwningSheet below).
class OwningSheet : public PropertySheet {
 public:
  explicit OwningSheet(Log& log) : PropertySheet("Own"), first(107, "a", log), second(116, "b", log) {
    AddPage(&first);
    AddPage(&second);
  }
  RecordingPage first;
  RecordingPage second;
};

TEST_F(SheetTest, PagesThatEndBeforeTheirSheetLeaveIt) {
  {
    RecordingPage brief(107, "brief", log);
    // With active 1 and the removed index 3, RemovePage leaves active_ at 1, so file stays in
    // front.
    sheet.AddPage(&brief);
    EXPECT_EQ(sheet.GetPageCount(), 4);
  }
  EXPECT_EQ(sheet.GetPageCount(), 3);
  EXPECT_EQ(sheet.GetActivePage(), &file);

  auto owning = std::make_unique<OwningSheet>(log);
  SheetDriver driver(*owning);
  EXPECT_TRUE(driver.PressOk());
  // The pages, as members, end before the PropertySheet base part. Its destructor must not reach
  // them.
  owning.reset();
}

TEST_F(SheetTest, RefusingPageKeepsTheSheetOpenOnItself) {
  SheetDriver driver(sheet);
  driver.SelectTab(0);
  file.refuse_apply = true;
  log.clear();
  // Trace: out:kill and out:apply pass, file refuses. Activate(1) then brings file to the front
  // and logs file:set, with no kill for out.
  EXPECT_FALSE(driver.PressOk());
  EXPECT_FALSE(sheet.IsEnded());
  EXPECT_EQ(sheet.GetActivePage(), &file);
  EXPECT_EQ(log, (Log{"out:kill", "out:apply", "file:apply", "file:set"}));

  file.refuse_apply = false;
  file.refuse_kill = true;
  log.clear();
  // The tab switch stops at file:kill. PressOk's ApplyAll calls OnKillActive again and stops
  // there, which gives the two kills and no apply.
  EXPECT_FALSE(driver.SelectTab(2));
  EXPECT_FALSE(driver.PressOk());
  EXPECT_EQ(sheet.GetActivePage(), &file);
  EXPECT_EQ(log, (Log{"file:kill", "file:kill"}));
  EXPECT_FALSE(sheet.IsEnded());
}

TEST_F(SheetTest, ApplyButtonFollowsModifiedPagesAndCancelResetsCreatedPages) {
  SheetDriver driver(sheet);
  driver.SelectTab(0);
  EXPECT_FALSE(driver.PressApply());  // disabled: nothing modified
  driver.TypeChars(1067, "x");
  log.clear();
  // The click takes the focus out of field 1067, which logs out:leave, and marks the page
  // modified.
  driver.Click(1070);  // the focus leaves the name field
  EXPECT_EQ(log, (Log{"out:leave"}));
  EXPECT_TRUE(sheet.IsApplyEnabled());
  driver.TypeChars(1067, "y");
  log.clear();
  EXPECT_TRUE(driver.PressApply());
  // Trace: FocusButton takes the focus out of the field (out:leave), ApplyAll logs out:kill,
  // out:apply and file:apply, and the front page hears out:set again.
  EXPECT_EQ(log, (Log{"out:leave", "out:kill", "out:apply", "file:apply", "out:set"}));
  EXPECT_FALSE(sheet.IsApplyEnabled());
  EXPECT_FALSE(sheet.IsEnded());
  // The Apply button keeps the focus after the press.
  EXPECT_EQ(sheet.GetFocusId(), kIdApplyNow);

  log.clear();
  driver.PressCancel();
  // The debug page was never shown, so it is not reset.
  EXPECT_EQ(log, (Log{"out:reset", "file:reset"}));
  EXPECT_EQ(sheet.result(), kIdCancel);
}

TEST_F(SheetTest, TabSwitchLeavesTheFieldAndListedPagesAreNeitherShownNorApplied) {
  SheetDriver driver(sheet);
  driver.SelectTab(0);
  driver.TypeChars(1067, "x");
  log.clear();
  ASSERT_TRUE(driver.SelectTab(1));
  // Clicking the tab takes the focus out of the field first, so its check runs.
  EXPECT_EQ(log, (Log{"out:leave", "out:kill", "file:set"}));

  // RenderSheet calls EnsurePageCreated, which gives the debug page a window without marking it
  // shown.
  RenderSheet(sheet);  // the debug page gets a window only to be listed
  EXPECT_TRUE(debug.IsCreated());
  EXPECT_FALSE(debug.WasShown());
  log.clear();
  EXPECT_TRUE(driver.PressOk());
  // Trace: file is in front (file:kill). Out and file were shown and are applied; debug was only
  // created and is skipped.
  EXPECT_EQ(log, (Log{"file:kill", "out:apply", "file:apply"}));
}

TEST_F(SheetTest, TypingPassesThePageFilterAndNotifiesEachChange) {
  SheetDriver driver(sheet);
  driver.SelectTab(0);
  log.clear();
  driver.TypeChars(1067, "a=b");
  // The page filter swallowed '=', so only 'a' and 'b' changed the field.
  EXPECT_EQ(driver.Text(1067), "ab");
  EXPECT_EQ(log, (Log{"out:change", "out:change"}));
  driver.TypeChars(1067, "\b");
  EXPECT_EQ(driver.Text(1067), "a");
  // Read-only edits take nothing.
  driver.TypeChars(1066, "x");
  EXPECT_EQ(driver.Text(1066), "");
  // Backspace removes a whole double-byte character.
  driver.TypeChars(1067, "输");
  // A single backspace takes away both bytes of the double-byte character.
  driver.TypeChars(1067, "\b");
  EXPECT_EQ(driver.Text(1067), "a");
}

TEST_F(SheetTest, ReturnAndEscapeCloseUnlessTheSheetConsumesThem) {
  {
    SheetDriver driver(sheet);
    driver.SelectTab(0);
    // Return in a field passes the page filter and reaches the sheet's PreTranslateMessage, which
    // presses OK.
    driver.PressKey(1067, kVkReturn);
    EXPECT_EQ(sheet.result(), kIdOk);
  }
  Log keep_log;
  RecordingPage page(107, "p", keep_log);
  KeepOpenSheet keep("Keep");
  keep.AddPage(&page);
  SheetDriver driver(keep);
  driver.TypeChars(1067, "x");
  driver.PressKey(1067, kVkReturn);
  driver.PressKey(1067, kVkEscape);
  // KeepOpenSheet consumed both keys, so the sheet stays open and the typed text is untouched.
  EXPECT_FALSE(keep.IsEnded());
  EXPECT_EQ(driver.Text(1067), "x");
  PropertySheet plain("Plain");
  RecordingPage other(107, "o", keep_log);
  plain.AddPage(&other);
  SheetDriver plain_driver(plain);
  plain_driver.PressKey(1067, kVkEscape);
  // A plain sheet takes Escape as Cancel.
  EXPECT_EQ(plain.result(), kIdCancel);
}

TEST_F(SheetTest, ClicksChangeCheckBoxesThreeStateBoxesAndRadioGroups) {
  SheetDriver driver(sheet);
  // Three-state box on the file page cycles through all three states.
  std::vector<int> states;
  for (int i = 0; i < 4; ++i) {
    driver.Click(1121);
    states.push_back(driver.Check(1121));
  }
  // Starting from unchecked, four clicks give 1, 2, 0, 1: the box cycles through its three states.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 0, 1}));
  // A disabled list takes no clicks or choices.
  EXPECT_FALSE(driver.ChooseItem(1010, 0));

  driver.SelectTab(0);
  driver.Click(1070);
  driver.Click(1070);
  // Two clicks bring the box back to unchecked.
  EXPECT_EQ(driver.Check(1070), kUnchecked);
  driver.Click(1069);
  EXPECT_EQ(driver.Check(1069), kChecked);
  driver.Click(1023);
  EXPECT_EQ(driver.Check(1023), kChecked);
  // 1069 and 1023 are radios of one group, so checking 1023 clears 1069.
  EXPECT_EQ(driver.Check(1069), kUnchecked);
  // The check box after the radios starts a group of its own.
  EXPECT_EQ(driver.Check(1070), kUnchecked);
  sheet.GetActivePage()->EnableItem(1070, false);
  // A click on a disabled box returns false and changes nothing.
  EXPECT_FALSE(driver.Click(1070));
}

TEST_F(SheetTest, DataExchangeAndListsWorkOnTheControls) {
  SheetDriver driver(sheet);
  driver.SelectTab(0);
  output.output_name = "demo";
  output.debug_info = 1;
  // UpdateData(false) copies the fields into the controls; UpdateData(true) below reads them back.
  output.UpdateData(false);
  EXPECT_EQ(driver.Text(1067), "demo");
  EXPECT_EQ(driver.Check(1070), kChecked);
  driver.TypeChars(1067, "2");
  output.UpdateData(true);
  EXPECT_EQ(output.output_name, "demo2");

  EXPECT_EQ(driver.Items(1144), (std::vector<std::string>{"None", "Intel HEX文件(.hex)"}));
  EXPECT_TRUE(driver.ChooseItem(1144, "Intel HEX文件(.hex)"));
  EXPECT_EQ(driver.Selection(1144), 1);
  EXPECT_EQ(driver.Text(1144), "Intel HEX文件(.hex)");
  // An index past the list's end returns -1 and leaves no item selected.
  EXPECT_EQ(output.SetCurSel(1144, 5), -1);
  EXPECT_EQ(driver.Selection(1144), -1);
}

TEST(DialogTest, SortedComboSortsItsItemsAndUnknownIdsAreHarmless) {
  Dialog listing(109);
  ASSERT_TRUE(listing.Create());
  ASSERT_EQ(listing.GetCount(1004), 3);
  // GBK byte order: 八 before 十, 十进制 before 十六进制.
  EXPECT_EQ(listing.GetItemText(1004, 0), "八进制listing");
  EXPECT_EQ(listing.GetItemText(1004, 1), "十进制listing");
  EXPECT_EQ(listing.GetItemText(1004, 2), "十六进制listing");
  EXPECT_FALSE(listing.IsItemVisible(1004));
  EXPECT_FALSE(listing.IsItemEnabled(1078));
  // An unknown control id ignores the set and reads as empty; a dialog with an unknown template
  // fails to create.
  listing.SetDlgItemText(4711, "x");
  EXPECT_EQ(listing.GetDlgItemText(4711), "");
  EXPECT_FALSE(Dialog(4711).Create());
}

TEST_F(SheetTest, ExtraButtonModalRunAndRendering) {
  int presses = 0;
  sheet.SetExtraButton(1046, "默认值", {250, 392, 75, 23}, [&] {
    ++presses;
    EXPECT_EQ(sheet.GetActivePage(), &file);
  });
  ScriptedUiServices services;
  // While the scope lives, DoModal hands the sheet to these scripted services, which run the
  // queued lambda.
  ScopedUiServices scope(services);
  services.QueueSheet([&](PropertySheet& s) {
    SheetDriver driver(s, &services);
    // The callback runs while file, the page chosen in the fixture, is still in front.
    driver.PressDefaults();
    driver.Click(1121);
    driver.PressOk();
  });
  sheet.SetWindowText("SDCC \"x\"");
  EXPECT_EQ(sheet.DoModal(), kIdOk);
  EXPECT_EQ(presses, 1);

  std::string text = RenderSheet(sheet);
  EXPECT_NE(text.find("SDCC \"x\"\ntabs: 输出 | [属性] | 调试\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  [x] 创建目标（工程）时包含\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  代码/常量: \"\" (disabled)\n"), std::string::npos) << text;
  // The debug page was never selected, but rendering created it, so its section appears.
  EXPECT_NE(text.find("== 调试\n"), std::string::npos);  // rendering creates every page
  EXPECT_EQ(text.find("1426"), std::string::npos);
  EXPECT_NE(text.find("<默认值>"), std::string::npos);
}

}  // namespace
}  // namespace ui
