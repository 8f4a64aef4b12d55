/*
 * Tests of the debug tab, each run on a sheet that holds only a CDebugPage set up on a SDCC_Debug
 * section whose host folder holds McuDev.ini. RecordStore sits in the engine's plug-in table, so
 * every settings text handed to the host lands in g_stored, which each fixture empties first. The
 * tests cover how the driver list is read from the ini file, how DBGType, SWDbg and HWDbg are read
 * with their defaults, and that edits stay in the working copy until OK. They also cover the
 * defaults button and the settings button's driver dialog, both when a text is stored and when
 * none is.
 */
#include "ui/pages/debug_page.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "os/paths.h"
#include "testing/test_support.h"
#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

using Page = CDebugPage;
using Keys = std::vector<std::pair<const char*, const char*>>;

// Converts each char through unsigned char, since std::tolower on a negative char is undefined;
// the name-map keys the settings tests look up are the lower-cased library names.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A global, because RecordStore is a plain function in the plug-in table and has no other place to
// put its results.
std::vector<std::pair<std::string, std::string>> g_stored;  // StoreDriverSettings calls

// Installed as a bare void* in the plug-in table, so it takes C linkage and records each driver
// and text pair in the order of the calls.
extern "C" void RecordStore(const char* driver, const char* text) { g_stored.emplace_back(driver, text); }

// PRAVEX_BUILD_DIR, or "." when it is unset, plus "/host", turned into a Windows path ending in
// "\"; the tests that choose the "Test driver" items and the simulator read the McuDev.ini found
// there.
std::string BuildHostFolder() {
  const char* build = std::getenv("PRAVEX_BUILD_DIR");
  return os::ToWindowsPath(std::string(build ? build : ".") + "/host") + "\\";
}

// A sheet holding only the debug page on a SDCC_Debug section; host_folder holds McuDev.ini.
struct DebugFixture {
  // The section keys are set before SetUp so that the working copy starts with them, and SetUp
  // comes before AddPage. host_value1 and the configuration name show up in the settings texts the
  // test drivers build: "Z:\w\demo.xmp" with "Debug" gives the "path=Z:\w\demoDebug.xmp" of the
  // block case.
  explicit DebugFixture(std::string host_folder, const Keys& keys = {}) : debug("SDCC_Debug") {
    g_stored.clear();
    t.Initialize("Z:\\w\\demo.xmp");
    t.engine.host_folder = std::move(host_folder);
    t.engine.active_configuration_name = "Debug";
    t.engine.host_value1 = 7;
    t.engine.plugin_table[kSlotStoreDriverSettings] = reinterpret_cast<void*>(&RecordStore);
    for (const auto& [key, value] : keys) debug.SetAttribute(key, value);
    page.SetUp(&debug);
    sheet.AddPage(&page);
  }
  std::string Copy(const char* key) const {
    const char* value = page.working_copy()->GetAttribute(key);
    return value ? value : "<none>";
  }

  // Declaration order matters: t must exist before page takes t.engine, and members are torn down
  // in reverse, so the sheet goes before the page and the page before the section it points to.
  TestEngine t;
  XmlNode debug;
  Page page{t.engine};
  ui::PropertySheet sheet{"caption"};
};

// Only the [C51] section counts. The key may be in any case but must have a suffix after TDRV, and
// the value must hold a library name followed by "(" and a quoted title. Rejected here are a bare
// TDRV, a value with no parenthesis, one with a single quote, an empty value, another key and
// another section.
TEST(DebugPage, DriverListFollowsTheTdrvKeysOfTheC51Section) {
  test_support::TestFolder folder;
  folder.Write("McuDev.ini",
               "[C51]\n"
               "TDRV=a.dll(\"Four letters only\")\n"
               "tdrv1=b.dll(\"Lower case key\")\n"
               "TDRV2=c.dll \"no parenthesis\"\n"
               "TDRV3=d.dll(\"one quote)\n"
               "TDRV5=\n"
               "Other=e.dll(\"Not a driver key\")\n"
               "TDRV4=BIN\\F.DLL (\"Spaced\")\n"
               "[C166]\n"
               "TDRV0=g.dll(\"Another family\")\n");
  DebugFixture f(os::ToWindowsPath(folder.posix()) + "\\");
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Items(Page::kDriver), (std::vector<std::string>{"Lower case key", "Spaced"}));
  // The library name is kept exactly up to the "(", so "BIN\F.DLL (" gives "BIN\F.DLL " with its
  // trailing space.
  EXPECT_EQ(f.page.drivers(), (std::vector<std::string>{"b.dll", "BIN\\F.DLL "}));

  // A host folder without McuDev.ini leaves the list empty instead of failing.
  DebugFixture none("Z:\\nowhere\\");
  ui::SheetDriver empty(none.sheet);
  EXPECT_TRUE(empty.Items(Page::kDriver).empty());
}

TEST(DebugPage, LoadsTheKeysWithTheirDefaults) {
  test_support::TestFolder folder;
  folder.Write("McuDev.ini", "[C51]\nTDRV0=b.dll(\"B\")\n");
  const struct {
    Keys keys;
    int radio;                  // the checked one
    int sim_load, sim_run;
    int driver;                 // selected item, -1 none
    int hw_load, hw_run;
  } cases[] = {
      {{}, Page::kEmulator, 1, 1, -1, 1, 1},
      {{{"DBGType", "1"}, {"SWDbg", "0,1"}, {"HWDbg", "(b.dll),0,1"}}, Page::kSimulator, 0, 1, 0, 0, 1},
      {{{"DBGType", "0"}, {"HWDbg", "(),0,0"}}, Page::kEmulator, 1, 1, -1, 1, 1},  // the empty name ends the parse
      {{{"HWDbg", "(zz.dll),0,0"}}, Page::kEmulator, 1, 1, -1, 0, 0},
  };
  // With no keys the page shows the emulator with every option on and no driver. HWDbg
  // "(b.dll),0,1" selects list item 0 and sets the load and run options to 0 and 1. An empty name
  // in "()" stops the parse, so its 0,0 is not read. An unknown "zz.dll" selects nothing, yet its
  // options are still read.
  for (const auto& c : cases) {
    DebugFixture f(os::ToWindowsPath(folder.posix()) + "\\", c.keys);
    ui::SheetDriver drive(f.sheet);
    EXPECT_EQ(drive.Check(c.radio), 1);
    // The radio button not named by the case must be unchecked.
    EXPECT_EQ(drive.Check(c.radio == Page::kSimulator ? Page::kEmulator : Page::kSimulator), 0);
    EXPECT_EQ(drive.Check(Page::kSimLoad), c.sim_load);
    EXPECT_EQ(drive.Check(Page::kSimRunToMain), c.sim_run);
    EXPECT_EQ(drive.Selection(Page::kDriver), c.driver);
    EXPECT_EQ(drive.Check(Page::kDriverLoad), c.hw_load);
    EXPECT_EQ(drive.Check(Page::kDriverRunToMain), c.hw_run);
  }
  // A driver that is not in the list is not kept when the options are stored.
  DebugFixture f(os::ToWindowsPath(folder.posix()) + "\\", {{"HWDbg", "(zz.dll),0,0"}});
  ui::SheetDriver drive(f.sheet);
  // Clicking load flips the stored 0 to 1 and rewrites HWDbg; since zz.dll is in no list item, the
  // name written is empty and run stays 0.
  ASSERT_TRUE(drive.Click(Page::kDriverLoad));
  EXPECT_EQ(f.Copy("HWDbg"), "(),1,0");
}

// Emulator gives DBGType "0". The click on the simulator's run-to-main turns the second field of
// "1,1" into "1,0". Choosing the record driver writes its library name into HWDbg. The live
// section keeps its old values until OK, and OK then notes change level 3.
TEST(DebugPage, EditsGoToTheCopyAndApplyRaisesLevelThree) {
  DebugFixture f(BuildHostFolder(), {{"DBGType", "1"}, {"SWDbg", "1,1"}, {"HWDbg", "(),1,1"}});
  ui::SheetDriver drive(f.sheet);
  ASSERT_TRUE(drive.Click(Page::kEmulator));
  ASSERT_TRUE(drive.Click(Page::kSimRunToMain));
  ASSERT_TRUE(drive.ChooseItem(Page::kDriver, "Test driver: settings record"));
  EXPECT_EQ(f.Copy("DBGType"), "0");
  EXPECT_EQ(f.Copy("SWDbg"), "1,0");
  EXPECT_EQ(f.Copy("HWDbg"), "(Driver\\TestDrv2.dll),1,1");
  EXPECT_STREQ(f.debug.GetAttribute("DBGType"), "1");  // nothing reaches the project before apply
  ASSERT_TRUE(drive.PressOk());
  EXPECT_STREQ(f.debug.GetAttribute("DBGType"), "0");
  EXPECT_STREQ(f.debug.GetAttribute("HWDbg"), "(Driver\\TestDrv2.dll),1,1");
  EXPECT_EQ(f.t.engine.change_level, 3);
}

// The defaults take effect in the working copy, on the shown controls and on Apply at once; the
// driver list keeps its four items from the start.
TEST(DebugPage, DefaultsChooseTheSimulatorWithBothOptions) {
  DebugFixture f(BuildHostFolder(), {{"DBGType", "0"}, {"SWDbg", "0,0"}, {"HWDbg", "(x),0,0"}});
  ui::SheetDriver drive(f.sheet);
  f.page.RestoreDefaults();
  EXPECT_EQ(drive.Check(Page::kSimulator), 1);
  EXPECT_EQ(drive.Check(Page::kEmulator), 0);
  EXPECT_EQ(drive.Check(Page::kSimLoad), 1);
  EXPECT_EQ(drive.Check(Page::kSimRunToMain), 1);
  EXPECT_EQ(f.Copy("DBGType"), "1");
  EXPECT_EQ(f.Copy("HWDbg"), "(),1,1");
  EXPECT_TRUE(f.sheet.IsApplyEnabled());
  EXPECT_EQ(drive.Items(Page::kDriver).size(), 4u);  // the list is not refilled, nor lost
}

// For each case the name map first holds "kept" under the selected driver's key; the settings
// button is then clicked. When nothing is stored, the map must keep its text and no store call may
// happen. Otherwise there must be exactly one store with that key, and the map must take the
// stored text. Only the driver that is not for SDCC raises a message.
TEST(DebugPage, DriverSettingsAskTheBlockFirstThenTheRecord) {
  const struct {
    const char* driver;  // the list item
    const char* kept;    // the settings text in the name map before
    const char* stored;  // what the host is handed; null: nothing
    const char* message;
  } cases[] = {
      {"Test driver: settings block", "-old",
       "block old=-old path=Z:\\w\\demoDebug.xmp 5072= 5136= calls=12;11;", nullptr},
      {"Test driver: settings record", "-old",
       "record old=-old name=driver\\testdrv2.dll value1=7 size=4096 words=0,0 module=yes "
       "calls=12;2;1;",
       nullptr},
      {"Test driver: not for SDCC", "-old", nullptr, "The DLL Driver is not for SDCC !!!"},
      // The simulator's own dialog has nobody to work it here, so it keeps the text.
      {"s51 Simulator (SDCC ucsim)", "-t 8052", "-t 8052", nullptr},
  };
  for (const auto& c : cases) {
    DebugFixture f(BuildHostFolder());
    ui::SheetDriver drive(f.sheet);
    ASSERT_TRUE(drive.ChooseItem(Page::kDriver, c.driver));
    // The name-map key is the lower-cased library name of the selected item: "Driver\TestDrv2.dll"
    // gives "driver\testdrv2.dll".
    std::string key = Lower(f.page.drivers()[drive.Selection(Page::kDriver)]);
    f.t.engine.names[key] = c.kept;
    ASSERT_TRUE(drive.Click(Page::kDriverSettings));
    if (c.stored == nullptr) {
      EXPECT_TRUE(g_stored.empty()) << c.driver;
      EXPECT_EQ(f.t.engine.names[key], c.kept);
    } else {
      ASSERT_EQ(g_stored.size(), 1u) << c.driver;
      EXPECT_EQ(g_stored[0].first, key);
      EXPECT_EQ(g_stored[0].second, c.stored);
      EXPECT_EQ(f.t.engine.names[key], c.stored);
    }
    ASSERT_EQ(drive.messages().size(), c.message ? 1u : 0u) << c.driver;
    if (c.message) {
      EXPECT_EQ(drive.messages()[0].text, c.message);
    }
  }
}

// A kept text of 4096 characters reaches the driver as an empty old text, so what is stored begins
// "record old= name=". rfind at position 0 is a prefix test.
TEST(DebugPage, OverlongSettingsTextReachesTheDriverEmpty) {
  DebugFixture f(BuildHostFolder());
  ui::SheetDriver drive(f.sheet);
  ASSERT_TRUE(drive.ChooseItem(Page::kDriver, "Test driver: settings record"));
  f.t.engine.names["driver\\testdrv2.dll"] = std::string(4096, 'a');
  ASSERT_TRUE(drive.Click(Page::kDriverSettings));
  ASSERT_EQ(g_stored.size(), 1u);
  EXPECT_EQ(g_stored[0].second.rfind("record old= name=", 0), 0u) << g_stored[0].second;
}

// With no item selected, and then with a listed library that is not in the host folder, the button
// neither stores a text nor shows a message.
TEST(DebugPage, SettingsButtonWithoutADriverOrItsLibraryDoesNothing) {
  test_support::TestFolder folder;
  folder.Write("McuDev.ini", "[C51]\nTDRV0=missing.dll(\"Missing\")\n");
  DebugFixture f(os::ToWindowsPath(folder.posix()) + "\\");
  ui::SheetDriver drive(f.sheet);
  ASSERT_TRUE(drive.Click(Page::kDriverSettings));  // nothing chosen
  ASSERT_TRUE(drive.ChooseItem(Page::kDriver, "Missing"));
  ASSERT_TRUE(drive.Click(Page::kDriverSettings));
  EXPECT_TRUE(g_stored.empty());
  EXPECT_TRUE(drive.messages().empty());
}

}  // namespace
