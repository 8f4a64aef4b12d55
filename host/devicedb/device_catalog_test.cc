/*
 * Checks the shipped Tarvic.dat (found under PRAVEX_SOURCE_DIR, or the current folder), each form
 * of malformed line, and the messages for a missing or empty file. Error texts are checked by
 * substring so only the file name, line number and reason are pinned.
 */
#include "host/devicedb/device_catalog.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tarvic {
namespace {

std::string SourceDir() {
  // Falls back to "." when the variable is unset.
  const char* dir = std::getenv("PRAVEX_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DeviceCatalog, ShippedDataFileHoldsRealPartsOfSeveralMakers) {
  Catalog catalog = LoadCatalog(SourceDir() + "/host/devicedb/Tarvic.dat");
  ASSERT_EQ(catalog.error, "");
  EXPECT_GE(catalog.devices.size(), 40u);
  std::set<std::string> vendors, names;
  for (const DeviceEntry& device : catalog.devices) {
    vendors.insert(device.vendor);
    names.insert(device.name);
    // The target page reads IRAM and IROM in this order; the clock is what the plug-in reads.
    char iram[20] = {}, irom[20] = {}, xram[20] = {};
    unsigned clock = 0;
    // The CPU property must come first in every shipped device; at(0) throws when a device has no
    // properties.
    const std::string& cpu = device.properties.at(0);
    ASSERT_EQ(std::sscanf(cpu.c_str(), "CPU=IRAM(%19[^)]) IROM(%19[^)]) XRAM(%19[^)]) CLOCK(%u)",
                          iram, irom, xram, &clock),
              4)
        << device.name << ": " << cpu;
    EXPECT_GE(clock, 12000000u) << device.name;
  }
  EXPECT_GE(vendors.size(), 8u);
  for (const char* part : {"8051", "8052", "80C32", "AT89C51", "AT89C52", "AT89S52", "AT89C2051",
                           "AT89LP52", "STC89C52RC", "STC12C5A60S2", "STC15W4K32S4", "STC8H1K08",
                           "N76E003", "P89V51RD2", "DS89C450", "C8051F340", "CC2530F256"}) {
    EXPECT_TRUE(names.count(part)) << part;
  }
}

TEST(DeviceCatalog, MalformedLineRejectsTheWholeFileNamingTheLine) {
  // The comment and the blank line make each bad line the fourth, which checks that skipped lines
  // are counted.
  const std::string good = "# comment\n\nIntel | 8051 | CPU=IRAM(0-0x7F) CLOCK(12000000)\n";
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"Atmel | AT89C51", "需要 生产商 | 器件 | 属性"},
      {" | AT89C51 | CPU=IRAM(0-0x7F)", "生产商或器件名为空"},
      {"Atmel |  | CPU=IRAM(0-0x7F)", "生产商或器件名为空"},
      {"Atmel | AT89C51 | IRAM(0-0x7F)", "属性应为 名称=值"},
      {"Atmel | AT89C51 | C PU=IRAM(0-0x7F)", "属性应为 名称=值"},
      {"Atmel | AT89C51 | DESC=classic", "缺少 CPU 属性"},
      {"Intel | 8051 | CPU=IRAM(0-0x7F)", "器件重复"},
  };
  for (const auto& c : cases) {
    Catalog catalog = ParseCatalog(good + c.line + "\n", "x.dat");
    EXPECT_TRUE(catalog.devices.empty()) << c.line;
    EXPECT_TRUE(Contains(catalog.error, "x.dat 第 4 行格式错误")) << catalog.error;
    EXPECT_TRUE(Contains(catalog.error, c.reason)) << c.line << ": " << catalog.error;
  }
  // No spaces around the bars and a CRLF ending are accepted; the line has four fields.
  Catalog whole = ParseCatalog(good + "Atmel|AT89C51|CPU=IRAM(0-0x7F)|DESC=x\r\n", "x.dat");
  EXPECT_EQ(whole.error, "");
  ASSERT_EQ(whole.devices.size(), 2u);
  EXPECT_EQ(whole.devices[1].vendor, "Atmel");
  EXPECT_EQ(whole.devices[1].properties.back(), "DESC=x");
}

TEST(DeviceCatalog, MissingOrEmptyFileIsAProblemNotAList) {
  Catalog missing = LoadCatalog("/nonexistent/Tarvic.dat");
  EXPECT_TRUE(missing.devices.empty());
  EXPECT_EQ(missing.error, "无法读取设备数据文件 /nonexistent/Tarvic.dat");
  Catalog empty = ParseCatalog("# nothing\n", "e.dat");
  EXPECT_TRUE(empty.devices.empty());
  EXPECT_EQ(empty.error, "设备数据文件 e.dat 中没有器件");
}

}  // namespace
}  // namespace tarvic
