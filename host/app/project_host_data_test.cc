#include "host/app/project_host_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/app/host_slots.h"
#include "abi/xml_node.h"

namespace host {
namespace {

DeviceInfo Device(const char* vendor, const char* name, const char* cpu) {
  // DeviceInfo reads memory ranges and the clock out of this CPU property, so each case only
  // varies the text after "CPU=".
  return DeviceInfo{vendor, name, {std::string("CPU=") + cpu}};
}

std::string Attr(const XmlNode& node, const char* key) {
  const char* value = node.GetAttribute(key);
  return value ? value : "<none>";
}

TEST(ProjectHostData, AnotherDeviceBringsItsClockAndCodeMemoryUnlessTheSheetSetThem) {
  const DeviceInfo small = Device("Atmel", "AT89C2051", "IRAM(0-0x7F) IROM(0-0x7FF) XRAM(none) CLOCK(24000000)");
  // A before-text equal to the current value means the sheet left that key, so the device's value
  // goes in: CLOCK(24000000) gives 24.000000 and IROM(0-0x7FF) gives region #0 0x0,0x800. In the
  // second case the sheet moved CLK from 11.0592 to 12.000000, so it stays. In the third,
  // code_before differs from CodeSTR, so CodeSTR stays.
  const struct {
    const char* clk_before;   // as the sheet found it
    const char* code_before;
    const char* clk;          // expected afterwards
    const char* code;
  } cases[] = {
      {"12.000000", "-1,-1#0x4000,0x100#-1,-1", "24.000000", "0x0,0x800#0x4000,0x100#-1,-1"},
      {"11.0592", "-1,-1#0x4000,0x100#-1,-1", "12.000000", "0x0,0x800#0x4000,0x100#-1,-1"},
      {"12.000000", "0,0x8000#-1,-1#-1,-1", "24.000000", "-1,-1#0x4000,0x100#-1,-1"},
  };
  for (const auto& c : cases) {
    XmlNode configuration("Configuration");
    configuration.SetAttribute("CLK", "12.000000");
    configuration.SetAttribute("CodeSTR", "-1,-1#0x4000,0x100#-1,-1");
    EXPECT_TRUE(RecordDevice(&configuration, small, c.clk_before, c.code_before));
    EXPECT_EQ(Attr(configuration, "VENDOR"), "Atmel");
    EXPECT_EQ(Attr(configuration, "DEVICE"), "AT89C2051");
    EXPECT_EQ(Attr(configuration, "CLK"), c.clk);
    // No SIMCLK was there before, so none is added.
    EXPECT_EQ(Attr(configuration, "SIMCLK"), "<none>");
    EXPECT_EQ(Attr(configuration, "CodeSTR"), c.code);
    // The same device again changes nothing, whatever the sheet did.
    configuration.SetAttribute("CLK", "30");
    EXPECT_FALSE(RecordDevice(&configuration, small, "12.000000", c.code_before));
    EXPECT_EQ(Attr(configuration, "CLK"), "30");
  }
}

TEST(ProjectHostData, CodeRegionFollowsTheOnChipMemoryWithinTheCodeSpace) {
  const struct {
    const char* cpu;
    const char* code;
  } cases[] = {
      {"IRAM(0-0xFF) IROM(none) CLOCK(33000000)", "-1,-1#-1,-1#-1,-1"},           // romless
      {"IRAM(0-0xFF) IROM(0-0x3FFFF) CLOCK(32000000)", "0x0,0x10000#-1,-1#-1,-1"},  // banked
      {"IRAM(0-0xFF) CLOCK(32000000)", "-1,-1#-1,-1#-1,-1"},
  };
  // IROM(0-0x3FFFF) is cut to the 64 KiB code space, 0x10000 bytes. No IROM, or IROM(none), leaves
  // region #0 at -1,-1. Because SIMCLK exists it is written together with CLK.
  for (const auto& c : cases) {
    XmlNode configuration("Configuration");
    configuration.SetAttribute("SIMCLK", "1");
    RecordDevice(&configuration, Device("X", "Y", c.cpu), "", "");
    EXPECT_EQ(Attr(configuration, "CodeSTR"), c.code) << c.cpu;
    EXPECT_EQ(Attr(configuration, "SIMCLK"), Attr(configuration, "CLK"));
  }
}

TEST(ProjectHostData, DriverSettingsAreKeptUnderTheProject) {
  XmlNode root("HalvardProject");
  EXPECT_TRUE(DriverSettingsOf(&root).empty());
  KeepDriverSettings(&root, {{"s51drv.dll", "CPU=8051 XTAL=12000000"}});
  KeepDriverSettings(&root, {{"s51drv.dll", "CPU=8052 XTAL=11059200"}, {"b.dll", ""}});
  // An existing driver keeps its place and takes the new text. A new one follows it, even with an
  // empty text.
  EXPECT_EQ(DriverSettingsOf(&root),
            (std::vector<std::pair<std::string, std::string>>{
                {"s51drv.dll", "CPU=8052 XTAL=11059200"}, {"b.dll", ""}}));
}

TEST(ProjectHostData, ReportedDeviceIsCopiedAndTakenOnce) {
  std::string cpu = "CPU=IRAM(0-0xFF) CLOCK(12000000)";
  const char* properties[] = {cpu.c_str(), nullptr};
  DeviceRecord record{};
  record.vendor = "Intel";
  record.name = "8052";
  record.properties = properties;
  DeviceSelected(&record);
  DeviceSelected(nullptr);  // chooses nothing, forgets nothing
  // Overwriting the caller's text after the report shows the record was copied when it was
  // reported.
  cpu.assign(cpu.size(), '?');
  std::optional<DeviceInfo> chosen = TakeSelectedDevice();
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->name, "8052");
  EXPECT_EQ(chosen->ClockHz(), 12000000u);
  EXPECT_FALSE(TakeSelectedDevice().has_value());
}

}  // namespace
}  // namespace host
