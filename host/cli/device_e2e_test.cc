// A device and a debug driver chosen through `pravex settings ... --ok` are what the next runs
// see: the blink example moved to a part with less code memory builds against that limit, and a
// driver's settings text comes back to the driver in the next session.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

using test_support::Contains;
using test_support::Utf8;

// The size limit of the code memory in the linker's memory summary.
std::string RomLimit(const std::string& build_output) {
  std::smatch match;
  static const std::regex kRom(R"(ROM/EPROM/FLASH\s+\S+\s+\S+\s+\d+\s+(\d+))");
  return std::regex_search(build_output, match, kRom) ? match[1].str() : "";
}

class DeviceE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(example_.ok());
  }
  test_support::RunResult Pravex(const std::vector<std::string>& args) {
    return example_.Pravex(args);
  }

  test_support::ExampleCopy example_{"single", "pravex-device-e2e"};
  test_support::TestFolder& scratch_ = example_.folder();
};

TEST_F(DeviceE2e, ASmallerDeviceBringsItsLimitsToTheTargetPageAndTheMemorySummary) {
  test_support::RunResult before = Pravex({"build", "blink.prj"});
  ASSERT_EQ(before.exit_code, 0) << before.out << before.err;
  EXPECT_EQ(RomLimit(before.out), "65536") << before.out;

  test_support::RunResult chosen =
      Pravex({"settings", "blink.prj", "--tab", Utf8(u8"选择CPU"), "--choose", "12322=Atmel",
              "--choose", "12323=AT89C2051", "--ok"});
  ASSERT_EQ(chosen.exit_code, 0) << chosen.out << chosen.err;
  std::string project = scratch_.Read("blink.prj");
  EXPECT_TRUE(Contains(project, "VENDOR=\"Atmel\" DEVICE=\"AT89C2051\"")) << project;
  EXPECT_TRUE(Contains(project, "CodeSTR=\"0x0,0x800#-1,-1#-1,-1\"")) << project;

  // The next session starts with the new device: the target page shows it and its limits.
  test_support::RunResult shown = Pravex({"settings", "blink.prj"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  std::string target = shown.out.substr(shown.out.find(Utf8(u8"== 目标设备")));
  EXPECT_EQ(target.rfind(Utf8(u8"== 目标设备\n  AT89C2051\n  生产商：\tAtmel\n"), 0), 0u) << target;
  EXPECT_TRUE(Contains(target, "Flash:\t\t0-0x7FF\n")) << target;
  EXPECT_TRUE(Contains(target, Utf8(u8"时钟频率(MHz): \"24.000000\""))) << target;

  test_support::RunResult after = Pravex({"build", "blink.prj", "--rebuild"});
  ASSERT_EQ(after.exit_code, 0) << after.out << after.err;
  EXPECT_EQ(RomLimit(after.out), "2048") << after.out;
}

TEST_F(DeviceE2e, ADriverSettingsTextIsWhatTheNextSessionHandsTheDriver) {
  const std::vector<std::string> press = {
      "settings", "blink.prj", "--tab", Utf8(u8"调试"), "--click", "1424", "--choose",
      "1522=Test driver: settings record", "--click", Utf8(u8"设置"), "--ok"};
  test_support::RunResult first = Pravex(press);
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  std::string project = scratch_.Read("blink.prj");
  EXPECT_TRUE(Contains(project, "HWDbg=\"(Driver\\TestDrv2.dll),1,1\"")) << project;
  EXPECT_TRUE(Contains(project, "DBGType=\"0\"")) << project;
  EXPECT_TRUE(Contains(project, "<Driver Name=\"driver\\testdrv2.dll\" Settings=\"record old= name="))
      << project;

  // The driver is handed the text the first session left in the project.
  test_support::RunResult second = Pravex(press);
  ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
  project = scratch_.Read("blink.prj");
  EXPECT_TRUE(Contains(project, "Settings=\"record old=record old= name=")) << project;
}

}  // namespace
