/*
 * Tests the device-record helpers and the device database loader. Property lookup is checked for
 * case, separators, bare names and null input, and clock parsing for decimal, hex and unreadable
 * values. A record copy is checked to stay readable after its source text changes. Loading is run
 * against a temporary program folder holding no library, a library without the entry point, or the
 * database library, with scripted services collecting the message boxes.
 */
#include "ui/device/device_db.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "os/paths.h"
#include "os/platform.h"
#include "testing/test_support.h"
#include "ui/device/device_record_copy.h"
#include "testing/scripted_ui_services.h"

namespace {

// Every field other than vendor, name and properties stays zeroed; properties may be null.
DeviceRecord Record(const char* const* properties) {
  DeviceRecord record{};
  record.vendor = "Atmel";
  record.name = "AT89C52";
  record.properties = properties;
  return record;
}

TEST(FindDeviceProperty, MatchesTheNameInAnyCaseAndSkipsOneSeparator) {
  // "cpu=" is found for "CPU" because it comes first and case is ignored.
  const char* properties[] = {"DESC=x", "cpu=IRAM(0-0xFF)", "CPU:second", "CPUX", nullptr};
  DeviceRecord record = Record(properties);
  EXPECT_STREQ(FindDeviceProperty(&record, "CPU"), "IRAM(0-0xFF)");
  EXPECT_STREQ(FindDeviceProperty(&record, "desc"), "x");
  EXPECT_STREQ(FindDeviceProperty(&record, "CPUX"), "");  // a bare name has no value
  EXPECT_EQ(FindDeviceProperty(&record, "PACKAGE"), nullptr);
  EXPECT_EQ(FindDeviceProperty(&record, nullptr), nullptr);
  EXPECT_EQ(FindDeviceProperty(nullptr, "CPU"), nullptr);
  DeviceRecord bare = Record(nullptr);
  EXPECT_EQ(FindDeviceProperty(&bare, "CPU"), nullptr);
}

TEST(DeviceClockHz, ReadsTheClockOfTheCpuProperty) {
  const struct {
    const char* cpu;  // null: no CPU property
    uint32_t hz;
  } cases[] = {
      {"CPU=IRAM(0-0xFF) CLOCK(24000000)", 24000000},
      {"CPU=IRAM(0-0xFF) IROM(0-0x1FFF) CLOCK(0x16E3600)", 24000000},
      {"CPU=CLOCK(11059200)", 11059200},
      {"CPU=CLOCK 12000000", 0},  // no "(": the text from "CLOCK" on holds no number first
      {"CPU=IRAM(0-0xFF)", 0},
      {"CPU=CLOCK(fast)", 0},
      {nullptr, 0},
  };
  for (const auto& c : cases) {
    // A null cpu ends the list early, so the record has no CPU property.
    const char* properties[] = {"DESC=x", c.cpu, nullptr};
    DeviceRecord record = Record(properties);
    EXPECT_EQ(DeviceClockHz(&record), c.hz) << (c.cpu ? c.cpu : "(none)");
  }
  EXPECT_EQ(DeviceClockHz(nullptr), 0u);
}

TEST(DeviceRecordCopy, OutlivesItsSource) {
  std::string cpu = "CPU=IRAM(0-0xFF) CLOCK(33000000)";
  const char* properties[] = {cpu.c_str(), nullptr};
  DeviceRecord source = Record(properties);
  source.item_name = "ToolChains";
  DeviceRecord* kept = KeepDeviceRecord(&source);
  // Overwriting the source text in place shows the copy holds its own strings.
  cpu.assign(cpu.size(), 'x');
  EXPECT_STREQ(kept->name, "AT89C52");
  EXPECT_STREQ(kept->item_name, "ToolChains");
  EXPECT_EQ(DeviceClockHz(kept), 33000000u);
  EXPECT_EQ(KeepDeviceRecord(nullptr), nullptr);
}

// Loading reports a missing library and a library without the entry, each with its message.
TEST(DeviceDb, MissingLibraryOrEntryIsToldOnce) {
  // The build folder must be named by this environment variable; the libraries copied in come from
  // there.
  const char* build = std::getenv("PRAVEX_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  const struct {
    const char* library;  // copied in as the database library; null: none
    const char* message;
  } cases[] = {
      {nullptr, "加载 Tarvic.dll 失败 !"},
      {"/host/opt/Preference", "获得函数失败!"},
      {"/host/Tarvic", nullptr},
  };
  for (const auto& c : cases) {
    test_support::TestFolder folder;
    if (c.library != nullptr) {
      std::string suffix = os::kLibrarySuffix;
      std::filesystem::copy_file(std::string(build) + c.library + suffix,
                                 folder.Path("Tarvic" + suffix));
    }
    // The loader then looks for the library in the temporary folder, converted to Windows form.
    SetHostProgramFolderForTesting(os::ToWindowsPath(folder.posix()));
    ui::ScriptedUiServices services;
    // Installs the scripted services, so message boxes are recorded and not shown.
    ui::ScopedUiServices scope(services);
    DeviceDb db;
    EXPECT_EQ(db.Load(), c.message == nullptr);
    EXPECT_EQ(db.loaded(), c.message == nullptr);
    if (c.message == nullptr) {
      EXPECT_TRUE(services.messages().empty());
    } else {
      ASSERT_EQ(services.messages().size(), 1u);
      EXPECT_EQ(services.messages()[0].text, c.message);
      EXPECT_EQ(services.messages()[0].caption, "提示");
      // After a failed load, both table calls give null.
      EXPECT_EQ(db.CreateDeviceBrowser("Intel", "8051", 0, "ToolChains", nullptr), nullptr);
      EXPECT_EQ(db.GetSelectedDevice(), nullptr);
    }
  }
  // An empty text makes later tests use the program's own folder again.
  SetHostProgramFolderForTesting("");
}

}  // namespace
