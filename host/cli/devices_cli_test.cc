// The device database through the pravex command: listing it, and the device a project's
// configuration names being the one the plug-in starts with.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

using Result = test_support::RunResult;

using test_support::Contains;

// The sheet is listed in UTF-8; this source's plain literals are GBK.
using test_support::Utf8;

int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

class DevicesCliTest : public ::testing::Test {
 protected:
  Result Pravex(std::vector<std::string> args) {
    return test_support::RunProgram(test_support::PravexCommand(), args, scratch_.posix());
  }
  // A new project whose configuration names the given device, as the host records it.
  void NewProjectFor(const std::string& vendor, const std::string& device) {
    ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
    std::string text = scratch_.Read("demo.prj");
    const std::string anchor = "<Configuration Name=\"Debug\"";
    size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at + anchor.size(), " VENDOR=\"" + vendor + "\" DEVICE=\"" + device + "\"");
    scratch_.Write("demo.prj", text);
  }

  test_support::TestFolder scratch_{"pravex-devices"};
};

TEST_F(DevicesCliTest, ListsTheDatabaseOrTheDevicesMatchingAText) {
  Result all = Pravex({"devices"});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  EXPECT_GE(Lines(all.out), 41);  // a heading and at least forty parts
  EXPECT_EQ(all.out.rfind("Vendor ", 0), 0u);
  EXPECT_TRUE(Contains(all.out, "Atmel              AT89C2051      0-0x7F   0-0x7FF      none       24 MHz\n"))
      << all.out;

  Result some = Pravex({"devices", "stc8h"});
  ASSERT_EQ(some.exit_code, 0) << some.err;
  EXPECT_EQ(Lines(some.out), 3) << some.out;
  EXPECT_TRUE(Contains(some.out, "STC8H1K08") && Contains(some.out, "STC8H8K64U")) << some.out;

  Result none = Pravex({"devices", "Z80"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.err, "pravex: no device matches Z80\n");
}

TEST_F(DevicesCliTest, TheConfigurationsDeviceIsWhereThePlugInStarts) {
  NewProjectFor("Atmel", "AT89C2051");
  Result sheet = Pravex({"settings", "demo.prj"});
  ASSERT_EQ(sheet.exit_code, 0) << sheet.err;
  SCOPED_TRACE(sheet.out);
  std::string target = sheet.out.substr(sheet.out.find(Utf8(u8"== 目标设备")));
  EXPECT_EQ(target.rfind(Utf8(u8"== 目标设备\n  AT89C2051\n  生产商：\tAtmel\n"), 0), 0u);
  EXPECT_TRUE(Contains(target, "Flash:\t\t0-0x7FF\n"));
  // The browser shows it chosen.
  EXPECT_TRUE(Contains(sheet.out, "  Atmel AT89C2051  CPU=IRAM(0-0x7F) IROM(0-0x7FF)"));
}

TEST_F(DevicesCliTest, ADeviceTheDatabaseDoesNotKnowKeepsItsNameWithoutFacts) {
  NewProjectFor("Acme", "X51");
  Result sheet = Pravex({"settings", "demo.prj"});
  ASSERT_EQ(sheet.exit_code, 0) << sheet.err;
  EXPECT_TRUE(Contains(sheet.out, Utf8(u8"== 目标设备\n  X51\n  生产商：\tAcme\n"))) << sheet.out;
  EXPECT_TRUE(Contains(sheet.out, "  Flash:\t\t\n")) << sheet.out;
}

}  // namespace
