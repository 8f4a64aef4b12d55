/*
 * Drives CUserPage inside a real property sheet. Each fixture builds an engine with one
 * configuration "Debug" whose SDCC_User section holds the given keys, hands that section to the
 * page and adds the page to a sheet. Each test then works the controls through a SheetDriver and
 * reads back what OK or Apply stored. The cases cover reading both stored forms, writing only
 * after a change, refusing input the stored form could not read back, browsing for a program and
 * restoring defaults.
 */
#include "ui/pages/user_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

using P = CUserPage;
// Before-build #1 and #2.
constexpr int kBfB1Check = 1015, kBfB1Edit = 1028, kBfB1Browse = 1029;
constexpr int kBfB2Check = 1030, kBfB2Edit = 1031;

struct UserFixture {
  // By default every command is off and empty; Beep and SDebug are two further keys that sit in
  // the same section.
  explicit UserFixture(Attributes keys = {{"BfC", "0,<>#0,<>"},
                                          {"BfB", "0,<>#0,<>"},
                                          {"AfB", "0,<>#0,<>"},
                                          {"Beep", "1"},
                                          {"SDebug", "0"}}) {
    t.Initialize();
    XmlNode* configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
    user = AddChild(configuration, "SDCC_User", keys);
    page.SetUp(user);
    sheet.AddPage(&page);
  }
  // Reports a missing key as "(none)", so a test can tell it apart from a key stored with an empty
  // value.
  std::string Stored(const char* key) const {
    const char* value = user->GetAttribute(key);
    return value ? value : "(none)";
  }

  TestEngine t;
  XmlNode* user = nullptr;
  // Declared after t, so t.engine already exists when the page binds its reference to it.
  CUserPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

// Each value is loaded into before-build #1 and #2. A value the parser cannot read, or a missing
// second entry, leaves that entry unchecked and empty.
TEST(UserPage, BothStoredFormsLoad) {
  const struct {
    const char* value;
    int flag1;
    const char* command1;
    int flag2;
    const char* command2;
  } cases[] = {
      {"0,<>#0,<>", 0, "", 0, ""},
      {"1,<make.bat>#1,<post.exe -q>", 1, "make.bat", 1, "post.exe -q"},
      {"1,(make.bat)#0,()", 1, "make.bat", 0, ""},  // the older form; () stops the parse
      {"1,<a.bat>", 1, "a.bat", 0, ""},               // no second entry
      {"garbage", 0, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    UserFixture f({{"BfB", c.value}});
    ui::SheetDriver drive(f.sheet);
    EXPECT_EQ(drive.Check(kBfB1Check), c.flag1);
    EXPECT_EQ(drive.Text(kBfB1Edit), c.command1);
    EXPECT_EQ(drive.Check(kBfB2Check), c.flag2);
    EXPECT_EQ(drive.Text(kBfB2Edit), c.command2);
  }
}

// An unchanged page hands nothing to the engine. One click is enough for OK to rewrite all three
// keys, including BfC, which moves from the older "(...)" form to the "<...>" form; the change
// level then reads 3.
TEST(UserPage, ApplyWritesTheCurrentFormOnlyWhenChanged) {
  UserFixture f({{"BfC", "1,(make.bat)#0,()"},
                 {"BfB", "1,<make.bat>#1,<post.exe -q>"},
                 {"AfB", "0,<>#0,<>"}});
  ui::SheetDriver drive(f.sheet);
  ASSERT_TRUE(drive.PressOk());  // unchanged: nothing handed to the host
  EXPECT_EQ(f.t.host.replacements, 0);
  EXPECT_EQ(f.t.engine.change_level, 0);

  UserFixture g({{"BfC", "1,(make.bat)#0,()"},
                 {"BfB", "1,<make.bat>#1,<post.exe -q>"},
                 {"AfB", "0,<>#0,<>"}});
  ui::SheetDriver again(g.sheet);
  again.Click(1036);  // after build #2 on
  ASSERT_TRUE(again.PressOk());
  EXPECT_EQ(g.Stored("BfC"), "1,<make.bat>#0,<>");
  EXPECT_EQ(g.Stored("BfB"), "1,<make.bat>#1,<post.exe -q>");
  EXPECT_EQ(g.Stored("AfB"), "0,<>#1,<>");
  EXPECT_EQ(g.t.engine.change_level, 3);
}

// Ticking #1 and typing stores flag 1 with the command. The second command, typed later, is stored
// while its flag stays 0, because typing does not tick the box.
TEST(UserPage, TypedCommandIsStoredOnOk) {
  UserFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.Click(kBfB1Check);
  drive.TypeChars(kBfB1Edit, "gen.bat");
  ASSERT_TRUE(drive.PressApply());
  EXPECT_EQ(f.Stored("BfB"), "1,<gen.bat>#0,<>");
  // Typing alone, after the last apply, is a change too.
  drive.TypeChars(kBfB2Edit, "post.bat");
  EXPECT_TRUE(f.sheet.IsApplyEnabled());
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(f.Stored("BfB"), "1,<gen.bat>#0,<post.bat>");
}

// Trace of the 254-byte limit: 253 x's leave one byte, so both bytes of 中 are refused, the next
// "y" takes the last byte and "z" is refused. Two backspaces drop "y" and one x, leaving 252, and
// 中 then fills exactly 254.
TEST(UserPage, EditsRefuseWhatTheStoredFormCannotReadBack) {
  UserFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.TypeChars(kBfB1Edit, "a>b");
  EXPECT_EQ(drive.Text(kBfB1Edit), "ab");

  drive.TypeChars(kBfB2Edit, std::string(253, 'x'));
  drive.TypeChars(kBfB2Edit, "中");  // two bytes do not fit into the last one
  drive.TypeChars(kBfB2Edit, "yz");
  EXPECT_EQ(drive.Text(kBfB2Edit), std::string(253, 'x') + "y");
  drive.TypeChars(kBfB2Edit, "\b\b中");
  EXPECT_EQ(drive.Text(kBfB2Edit), std::string(252, 'x') + "中");
  ASSERT_TRUE(drive.PressOk());

  // A second page loads the value the first one stored, so both commands must survive the round
  // trip unchanged.
  UserFixture g({{"BfB", f.Stored("BfB").c_str()}});
  ui::SheetDriver reread(g.sheet);
  EXPECT_EQ(reread.Text(kBfB1Edit), "ab");
  EXPECT_EQ(reread.Text(kBfB2Edit), std::string(252, 'x') + "中");
}

TEST(UserPage, BrowseTakesTheChosenProgram) {
  UserFixture f;
  ui::SheetDriver drive(f.sheet);
  // No queued file makes the browse dialog return as cancelled.
  drive.services().QueueFiles(std::nullopt);
  drive.Click(kBfB1Browse);
  EXPECT_FALSE(f.sheet.IsApplyEnabled());  // cancelled: nothing changed

  drive.TypeChars(kBfB2Edit, "typed.bat");
  drive.services().QueueFiles(std::vector<std::string>{"Z:\\tools\\pre.bat"});
  drive.Click(kBfB1Browse);
  // The cancelled browse counts as a request too, so the filled request is the second one.
  ASSERT_EQ(drive.services().file_requests().size(), 2u);
  const ui::OpenFileRequest& request = drive.services().file_requests()[1];
  EXPECT_EQ(request.filter, "Executables (*.exe; *.bat)|*.exe;*.bat|All Files (*.*)|*.*||");
  EXPECT_TRUE(request.file_must_exist);
  EXPECT_TRUE(request.hide_read_only);
  EXPECT_EQ(drive.Text(kBfB1Edit), "Z:\\tools\\pre.bat");
  EXPECT_EQ(drive.Text(kBfB2Edit), "typed.bat");  // what was typed survives the browse

  // A chosen path containing ">" cannot be stored. The edit keeps its previous path, and one
  // notice is shown instead.
  drive.services().QueueFiles(std::vector<std::string>{"Z:\\a>b\\" + std::string(10, 'x')});
  drive.Click(kBfB1Browse);
  EXPECT_EQ(drive.Text(kBfB1Edit), "Z:\\tools\\pre.bat");
  ASSERT_EQ(drive.messages().size(), 1u);
  EXPECT_EQ(drive.messages()[0].caption, "提示");

  ASSERT_TRUE(drive.PressOk());
  // Browsing fills the command but leaves #1 unticked, so its flag stays 0.
  EXPECT_EQ(f.Stored("BfB"), "0,<Z:\\tools\\pre.bat>#0,<typed.bat>");
}

// RestoreDefaults clears every box and command. OK then writes only the three command keys: Beep,
// absent from this fixture, is still absent afterwards.
TEST(UserPage, DefaultsClearEverythingAndAreStored) {
  UserFixture f({{"BfC", "1,<a>#1,<b>"}, {"BfB", "1,<c>#0,<>"}, {"AfB", "0,<>#1,<d>"}});
  ui::SheetDriver drive(f.sheet);
  // Called directly, as the sheet's defaults button does through CPravexDlg::OnDefaults.
  f.page.RestoreDefaults();
  for (int i = 0; i < P::kCommands; ++i) {
    EXPECT_EQ(drive.Check(P::kCheckIds[i]), ui::kUnchecked);
    EXPECT_EQ(drive.Text(P::kEditIds[i]), "");
  }
  ASSERT_TRUE(drive.PressOk());
  for (const char* key : {"BfC", "BfB", "AfB"}) EXPECT_EQ(f.Stored(key), "0,<>#0,<>");
  EXPECT_EQ(f.Stored("Beep"), "(none)");
}

}  // namespace
