/*
 * Drives the browser through a DialogDriver over a four-device catalog. The tests cover
 * preselection, vendor and device picks, search across vendors, and an unusable data file.
 * Expectations compare list items, selections, facts text and the catalog index reported by
 * selected().
 */
#include "host/devicedb/device_browser.h"

#include <gtest/gtest.h>

#include "testing/sheet_driver.h"

namespace tarvic {
namespace {

Catalog SmallCatalog() {
  // Catalog indices are 8051 = 0, 8052 = 1, AT89C51 = 2 and AT89C2051 = 3; vendors appear as
  // Intel, then Atmel.
  return ParseCatalog(
      "Intel | 8051 | CPU=IRAM(0-0x7F) IROM(0-0xFFF) XRAM(none) CLOCK(12000000)\n"
      "Intel | 8052 | CPU=IRAM(0-0xFF) IROM(0-0x1FFF) XRAM(none) CLOCK(12000000)\n"
      "Atmel | AT89C51 | CPU=IRAM(0-0x7F) IROM(0-0xFFF) XRAM(none) CLOCK(24000000)\n"
      "Atmel | AT89C2051 | CPU=IRAM(0-0x7F) IROM(0-0x7FF) XRAM(none) CLOCK(24000000)\n",
      "t.dat");
}

using Browser = DeviceBrowser;

TEST(DeviceBrowser, PreselectsTheCurrentDeviceAndFollowsTheUser) {
  Catalog catalog = SmallCatalog();
  Browser browser(catalog, "Atmel", "AT89C2051");
  ui::DialogDriver drive(browser);
  EXPECT_EQ(drive.Items(Browser::kVendors), (std::vector<std::string>{"Intel", "Atmel"}));
  EXPECT_EQ(drive.Selection(Browser::kVendors), 1);
  EXPECT_EQ(drive.Items(Browser::kDevices), (std::vector<std::string>{"AT89C51", "AT89C2051"}));
  // 3 is AT89C2051's catalog index, not its list position, which is 1.
  EXPECT_EQ(browser.selected(), 3);
  EXPECT_NE(drive.Text(Browser::kFacts).find("IROM(0-0x7FF)"), std::string::npos);
  EXPECT_FALSE(drive.Visible(Browser::kProblem));

  // Another vendor shows its devices; none of them is chosen until the user picks one.
  ASSERT_TRUE(drive.ChooseItem(Browser::kVendors, "Intel"));
  EXPECT_EQ(drive.Items(Browser::kDevices), (std::vector<std::string>{"8051", "8052"}));
  // The earlier choice, index 3, is not in Intel's list, so FillDevices clears it.
  EXPECT_EQ(browser.selected(), -1);
  EXPECT_EQ(drive.Text(Browser::kFacts), "");
  ASSERT_TRUE(drive.ChooseItem(Browser::kDevices, "8052"));
  EXPECT_EQ(browser.selected(), 1);
}

TEST(DeviceBrowser, SearchListsMatchingDevicesOfEveryVendor) {
  Catalog catalog = SmallCatalog();
  Browser browser(catalog, "Intel", "8051");
  ui::DialogDriver drive(browser);
  // "c5" is found in "at89c51" but not in "at89c2051", and not in any Intel name.
  ASSERT_TRUE(drive.TypeChars(Browser::kSearch, "c5"));
  EXPECT_EQ(drive.Items(Browser::kDevices), (std::vector<std::string>{"AT89C51"}));
  EXPECT_EQ(browser.selected(), -1);  // the chosen 8051 is no longer listed
  ASSERT_TRUE(drive.ChooseItem(Browser::kDevices, "AT89C51"));
  EXPECT_EQ(browser.selected(), 2);
  EXPECT_EQ(drive.Selection(Browser::kVendors), 1);  // its vendor is shown as chosen
  // With the search empty, Atmel's devices return, and index 2 stays chosen because it is listed.
  ASSERT_TRUE(drive.ClearField(Browser::kSearch));
  EXPECT_EQ(drive.Items(Browser::kDevices), (std::vector<std::string>{"AT89C51", "AT89C2051"}));
  EXPECT_EQ(browser.selected(), 2);
}

TEST(DeviceBrowser, UnusableDataFileShowsWhyAndListsNothing) {
  // The line has no property field, so the parser returns an error and no devices.
  Catalog catalog = ParseCatalog("Intel | 8051\n", "t.dat");
  Browser browser(catalog, "Intel", "8051");
  ui::DialogDriver drive(browser);
  EXPECT_TRUE(drive.Visible(Browser::kProblem));
  EXPECT_EQ(drive.Text(Browser::kProblem), catalog.error);
  EXPECT_TRUE(drive.Items(Browser::kVendors).empty());
  EXPECT_TRUE(drive.Items(Browser::kDevices).empty());
  // Choosing from an empty list fails.
  EXPECT_FALSE(drive.ChooseItem(Browser::kDevices, 0));
  // Typing still succeeds with nothing to match, and no device becomes chosen.
  EXPECT_TRUE(drive.TypeChars(Browser::kSearch, "8"));
  EXPECT_EQ(browser.selected(), -1);
}

}  // namespace
}  // namespace tarvic
