// The library as the plug-in and the host load it: its table, its records and its browser,
// also when its data file is missing or malformed.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host/devicedb/device_browser.h"
#include "testing/test_support.h"
#include "abi/interface.h"
#include "os/dynamic_library.h"
#include "os/platform.h"
#include "ui/framework/dialog.h"

namespace {

// Function types for slots 0 to 3 as GetInterface fills them.
typedef int32_t (*CountFn)(void);
typedef DeviceRecord* (*AtFn)(int32_t);
typedef const char* (*ProblemFn)(void);
typedef DeviceRecord* (*FindFn)(const char*, const char*);

std::string BuiltLibrary() {
  const char* build = std::getenv("PRAVEX_BUILD_DIR");
  // The library is loaded from PRAVEX_BUILD_DIR/host (or ./host), with the platform's suffix.
  return std::string(build != nullptr ? build : ".") + "/host/Tarvic" + os::kLibrarySuffix;
}

struct Library {
  explicit Library(const std::string& path) : handle(os::LoadDynamicLibrary(path)) {
    auto get = reinterpret_cast<DeviceDbGetInterfaceFn>(os::FindSymbol(handle, "GetInterface"));
    // The table is filled only when the export is found; otherwise all seven slots stay null.
    if (get != nullptr) get(table);
  }
  ~Library() {
    os::FreeDynamicLibrary(handle);
  }
  template <typename Fn>
  Fn Slot(int i) const { return reinterpret_cast<Fn>(table[i]); }

  void* handle;
  // Seven slots, zeroed; GetInterface writes slots 0 to 6.
  void* table[7] = {};
};

TEST(TarvicLibrary, ListsFindsAndBrowsesTheShippedDevices) {
  Library db(BuiltLibrary());
  ASSERT_NE(db.handle, nullptr);
  // An empty problem text means the shipped file was read whole.
  EXPECT_STREQ(db.Slot<ProblemFn>(2)(), "");
  EXPECT_GE(db.Slot<CountFn>(0)(), 40);
  EXPECT_EQ(db.Slot<AtFn>(1)(-1), nullptr);
  DeviceRecord* found = db.Slot<FindFn>(3)("Atmel", "AT89C2051");
  ASSERT_NE(found, nullptr);
  ASSERT_NE(found->properties, nullptr);
  EXPECT_STREQ(found->properties[0], "CPU=IRAM(0-0x7F) IROM(0-0x7FF) XRAM(none) CLOCK(24000000)");
  // Each property list ends with a null pointer.
  EXPECT_EQ(found->properties[1], nullptr);
  EXPECT_EQ(db.Slot<FindFn>(3)("Atmel", "AT89C9999"), nullptr);

  // Slot 6 returns null until a browser exists.
  EXPECT_EQ(db.Slot<GetSelectedDeviceFn>(6)(), nullptr);  // no browser yet
  auto* browser = static_cast<ui::Dialog*>(
      db.Slot<CreateDeviceBrowserFn>(5)("Atmel", "AT89C2051", 0, "ToolChains", nullptr));
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->IsCreated());
  DeviceRecord* selected = db.Slot<GetSelectedDeviceFn>(6)();
  // The browser preselects the device it was opened for, so slot 6 returns the same record that
  // FindDevice returned.
  EXPECT_EQ(selected, found);
  // CreateDeviceBrowser rewrites every record's item name to the one it was given.
  EXPECT_STREQ(selected->item_name, "ToolChains");  // the browser's preference item
}

TEST(TarvicLibrary, MissingOrMalformedDataFileGivesAMessageAndAnEmptyBrowser) {
  const struct {
    const char* data;  // null: no data file at all
    const char* problem;
  } cases[] = {
      {nullptr, "无法读取设备数据文件 "},
      {"Intel | 8051 | CPU=IRAM(0-0x7F)\nAtmel AT89C51 CPU=IRAM(0-0x7F)\n", "第 2 行格式错误"},
  };
  for (const auto& c : cases) {
    test_support::TestFolder folder;
    std::string name = std::string("Tarvic") + os::kLibrarySuffix;
    // The data file is looked up beside the loaded library, so this copy reads only the folder's
    // file, or none at all.
    std::filesystem::copy_file(BuiltLibrary(), folder.Path(name));
    if (c.data != nullptr) folder.Write("Tarvic.dat", c.data);
    Library db(folder.Path(name));
    ASSERT_NE(db.handle, nullptr);
    std::string problem = db.Slot<ProblemFn>(2)();
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_NE(problem.find("Tarvic.dat"), std::string::npos) << problem;
    // A failed read or parse leaves no records.
    EXPECT_EQ(db.Slot<CountFn>(0)(), 0);
    auto* browser = static_cast<ui::Dialog*>(
        db.Slot<CreateDeviceBrowserFn>(5)("Intel", "8051", 0, "ToolChains", nullptr));
    ASSERT_NE(browser, nullptr);
    // The browser's problem line shows the same message that slot 2 returns.
    EXPECT_EQ(browser->GetDlgItemText(tarvic::DeviceBrowser::kProblem), problem);
    EXPECT_TRUE(browser->IsItemVisible(tarvic::DeviceBrowser::kProblem));
    EXPECT_EQ(browser->GetCount(tarvic::DeviceBrowser::kVendors), 0);
    EXPECT_EQ(db.Slot<GetSelectedDeviceFn>(6)(), nullptr);
  }
}

}  // namespace
