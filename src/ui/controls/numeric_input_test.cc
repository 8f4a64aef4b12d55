/*
 * Tests the numeric field checks and the folder browser against scripted UI services, checking
 * returned values, the text left in the field and each message shown.
 */
#include "ui/controls/numeric_input.h"

#include <gtest/gtest.h>

#include "ui/controls/folder_browser.h"
#include "testing/scripted_ui_services.h"
#include "testing/sheet_driver.h"

namespace ui {
namespace {

TEST(NumericInputTest, ClockFieldAcceptsRestoresAndReports) {
  // Each row gives the typed text, whether it is accepted, the field's text afterwards and whether
  // a message appears; the previous value is always 12.
  const struct {
    const char* typed;
    bool accepted;
    const char* shown;
    bool message;
  } cases[] = {
      {"1000", true, "1000.0000", false},   {"1000.5", false, "12.0000", false},
      {"11.0592", true, "11.0592", false},  {"abc", false, "12.0000", true},
      {"", false, "12.0000", true},         {"7x", true, "7.0000", false},
      // A clock is a positive, finite number of MHz.
      {"-5", false, "12.0000", true},       {"0", false, "12.0000", true},
      {"-inf", false, "12.0000", true},     {"nan", false, "12.0000", true},
  };
  for (const auto& c : cases) {
    // A fresh dialog and driver for each case keep the message and beep counts separate between
    // cases.
    Dialog target(163);
    DialogDriver driver(target);
    driver.TypeChars(1563, c.typed);
    float result = CheckFloatInput(target, 1563, 12.0f);
    EXPECT_EQ(!IsRejectedFloat(result), c.accepted) << c.typed;
    EXPECT_EQ(driver.Text(1563), c.shown) << c.typed;
    ASSERT_EQ(driver.messages().size(), c.message ? 1u : 0u) << c.typed;
    if (c.message) {
      EXPECT_EQ(driver.messages()[0].text,
                "您输入了一个无效浮点数!\n该数据将被恢复.\n例子: 1.234\n");
      EXPECT_EQ(driver.messages()[0].caption, "无效浮点数");
      EXPECT_EQ(driver.messages()[0].icon, MessageIcon::kStop);
      EXPECT_EQ(driver.services().beeps(), 1);
    }
  }
  // A computed negative float is not taken for the rejection marker, which is matched by its bits
  // alone.
  EXPECT_FALSE(IsRejectedFloat(-1.9876e-36f * 2));
}

TEST(NumericInputTest, AddressesAreNormalised) {
  // Trailing junk after a number is ignored ("12zz" is 12), white space alone keeps 0 with no
  // message, -1 wraps to 0xffffffff, and four digits are only a minimum.
  const struct {
    const char* text;
    const char* normalised;
    bool message;
  } cases[] = {
      {"4096", "0x1000", false}, {"0x1F", "0x001f", false}, {"010", "0x0008", false},
      {"12zz", "0x000c", false}, {"zz", "", true},          {"   ", "0x0000", false},
      {"", "", false},           {"-1", "0xffffffff", false}, {"0x12345", "0x12345", false},
  };
  for (const auto& c : cases) {
    ScriptedUiServices services;
    ScopedUiServices scope(services);
    EXPECT_EQ(NormaliseAddress(c.text), c.normalised) << c.text;
    ASSERT_EQ(services.messages().size(), c.message ? 1u : 0u) << c.text;
    if (c.message) {
      EXPECT_EQ(services.messages()[0].text, "您输入的数值含有非法字符");
      EXPECT_EQ(services.messages()[0].caption, "提示");
    }
  }
}

TEST(FolderBrowserTest, CancelVirtualItemAndChosenFolder) {
  ScriptedUiServices services;
  ScopedUiServices scope(services);
  // Four queued answers: cancelled, a named item without a path, nothing at all, and a real
  // folder; only the last sets a path.
  services.QueueFolder(std::nullopt);
  services.QueueFolder(FolderChoice{"", "Control Panel"});
  services.QueueFolder(FolderChoice{"", ""});
  services.QueueFolder(FolderChoice{"Z:\\p\\out", "out"});
  CFolderBrowser browser("请选择目录:");
  EXPECT_EQ(browser.Browse("Z:\\p"), 0);
  EXPECT_EQ(browser.GetPath(), "");
  EXPECT_EQ(browser.Browse(""), 1);
  EXPECT_EQ(browser.GetPath(), "");
  EXPECT_EQ(browser.Browse(""), 0);
  EXPECT_EQ(browser.Browse(""), 1);
  EXPECT_EQ(browser.GetPath(), "Z:\\p\\out");
  ASSERT_EQ(services.folder_requests().size(), 4u);
  EXPECT_EQ(services.folder_requests()[0].title, "请选择目录:");
  EXPECT_EQ(services.folder_requests()[0].initial, "Z:\\p");
  // A 400-character title is cut to 259 characters.
  EXPECT_EQ(CFolderBrowser(std::string(400, 'x').c_str()).title().size(), 259u);
}

}  // namespace
}  // namespace ui
