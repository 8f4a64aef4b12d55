/*
 * Tests the scripted settings sheet by running short scripts against a one-page sheet. The page's
 * clicks raise questions and a folder picker, and the test then checks the answers the page
 * recorded, whether the run finished, its error text and the saved flag. A separate test checks
 * that encoded actions decode unchanged and how outcome text is written.
 */
#include "ui/framework/sheet_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/property_sheet.h"

namespace ui {
namespace {

// A page whose boxes ask the desktop something when clicked, and remember the answers.
class AskingPage : public PropertyPage {
 public:
  AskingPage() : PropertyPage(111) {
    On(Notification::kClicked, 1019, [this] {
      // Records the int the current services return, so a scripted "yes" shows up here as kIdYes.
      answers.push_back(CurrentUiServices().MessageBox("覆盖？", "提示", MessageButtons::kYesNo,
                                                       MessageIcon::kQuestion));
    });
    On(Notification::kClicked, 1103, [this] {
      answers.push_back(CurrentUiServices().MessageBox("完成", "提示", MessageButtons::kOk,
                                                       MessageIcon::kNone));
    });
    On(Notification::kClicked, 1102, [this] {
      auto folder = CurrentUiServices().BrowseForFolder("请选择", "");
      // A cancelled picker gives no value, recorded as "<cancel>" so cancels stay visible in the
      // expected list.
      folders.push_back(folder ? folder->path : "<cancel>");
    });
  }
  std::vector<int> answers;
  std::vector<std::string> folders;
};

struct ScriptRun {
  // Messages are null, so message boxes are answered but not printed.
  explicit ScriptRun(std::vector<ScriptAction> actions) {
    sheet.AddPage(&page);
    SheetScript script(std::move(actions), nullptr);
    done = script.Run(sheet);
    error = script.error();
    saved = script.saved();
  }
  // The page is declared before the sheet, so it is built first and destroyed last and outlives
  // the sheet that holds it.
  AskingPage page;
  PropertySheet sheet{"sheet"};
  bool done = false;
  bool saved = false;
  std::string error;
};

TEST(SheetScript, EncodedActionsComeBackAsGiven) {
  std::vector<ScriptAction> actions = {
      {"type", "1095=a\tb\\c\nd\re"}, {"ok", ""}, {"answer", "Z:\\p\\x"}};
  // The argument carries a tab, a backslash, a newline and a carriage return, each of which must
  // survive the escaping.
  EXPECT_EQ(DecodeSheetScript(EncodeSheetScript(actions)), actions);
  // A line break in the reason becomes a space, keeping the outcome on one line.
  EXPECT_EQ(EncodeSheetOutcome(false, "bad\nthing"), "error\tbad thing");
  EXPECT_EQ(EncodeSheetOutcome(true, ""), "saved");
}

TEST(SheetScript, QuestionsTakeTheirAnswersInOrder) {
  // Each answer is queued before the click that asks for it. The label names the control whose
  // click opens the folder browser, as the first folder entry shows. The final cancel leaves saved
  // false.
  ScriptRun r({{"answer", "yes"},
         {"click", "1019"},
         {"answer", "ok"},
         {"click", "1103"},
         {"answer", "no"},
         {"click", "1019"},
         {"answer", "Z:\\w\\inc"},
         {"click", "short类型为8位"},
         {"answer", "cancel"},
         {"click", "1102"},
         {"cancel", ""}});
  EXPECT_TRUE(r.done) << r.error;
  EXPECT_EQ(r.page.answers, (std::vector<int>{kIdYes, kIdOk, kIdNo}));
  EXPECT_EQ(r.page.folders, (std::vector<std::string>{"Z:\\w\\inc", "<cancel>"}));
  EXPECT_FALSE(r.saved);
  // A box with only OK needs no answer.
  EXPECT_TRUE(ScriptRun(std::vector<ScriptAction>{{"click", "1103"}}).done);
}

TEST(SheetScript, WhatCannotBeAnsweredStopsTheScript) {
  const struct {
    std::vector<ScriptAction> actions;
    const char* reason;
  } cases[] = {
      {{{"click", "1019"}, {"ok", ""}}, "no --answer was given for the question \"提示: 覆盖？\""},
      {{{"answer", "ok"}, {"click", "1019"}}, "--answer ok does not fit the question"},
      {{{"click", "1102"}}, "no --answer was given for the folder browser"},
      {{{"answer", "yes"}, {"click", "1102"}}, "--answer yes names no path"},
      {{{"frobnicate", "x"}}, "unknown action --frobnicate"},
  };
  for (const auto& c : cases) {
    ScriptRun r(c.actions);
    EXPECT_FALSE(r.done) << c.reason;
    // Position zero means the reason must begin the error text; more may follow.
    EXPECT_EQ(r.error.find(c.reason), 0u) << r.error;
    EXPECT_FALSE(r.saved);
  }
}

}  // namespace
}  // namespace ui
