#include "ui/device/device_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/paths.h"
#include "testing/test_support.h"
#include "testing/scripted_ui_services.h"
#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"
#include "ui/pages/target_page.h"

namespace {

constexpr int kVendors = 12322, kDevices = 12323;

std::vector<std::string> g_selected;  // device names handed to DeviceSelected; "" for null

extern "C" void RecordDeviceSelected(DeviceRecord* device) {
  g_selected.push_back(device != nullptr && device->name != nullptr ? device->name : "");
}

// The device tab in front of the target tab, as in the project sheet, with the host's
// current device an AT89C52 of Atmel.
struct DeviceFixture {
  // program_folder: where the page looks for the device database, when not the build's.
  explicit DeviceFixture(const std::string& program_folder = "") {
    g_selected.clear();
    if (!program_folder.empty()) SetHostProgramFolderForTesting(program_folder);
    t.device.vendor = "Atmel";
    t.device.name = "AT89C52";
    t.device.item_name = "ToolChains";
    t.Initialize();
    t.engine.plugin_table[kSlotDeviceSelected] = reinterpret_cast<void*>(&RecordDeviceSelected);
    configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}, {"CLK", "12"}});
    device_page = std::make_unique<CDevicePage>(t.engine);
    device_page->SetUp(configuration->Clone());
    target_page.SetUp(configuration);
    sheet.AddPage(device_page.get());
    sheet.AddPage(&target_page);
  }
  const DeviceRecord* Current() const { return t.engine.defaults.host_info.device; }

  TestEngine t;
  XmlNode* configuration = nullptr;
  std::unique_ptr<CDevicePage> device_page;
  CTargetPage target_page{t.engine};
  ui::PropertySheet sheet{"caption"};
};

TEST(DevicePage, EmbedsTheBrowserWithTheCurrentDeviceChosen) {
  DeviceFixture f;
  ui::SheetDriver drive(f.sheet);
  ui::Dialog* browser = f.device_page->browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->IsWindowVisible());
  EXPECT_EQ(browser->window_style() & (ui::kWsCaption | ui::kWsBorder), ui::kWsBorder);
  EXPECT_EQ(browser->window_rect().width, 387);
  EXPECT_EQ(drive.Items(kVendors)[drive.Selection(kVendors)], "Atmel");
  EXPECT_EQ(drive.Items(kDevices)[drive.Selection(kDevices)], "AT89C52");
  EXPECT_TRUE(f.t.host.output.empty());
}

TEST(DevicePage, LeavingWithTheSameDeviceRaisesNoLevel) {
  DeviceFixture f;
  ui::SheetDriver drive(f.sheet);
  ASSERT_TRUE(drive.SelectTab("目标设备"));
  EXPECT_EQ(f.t.engine.change_level, 0);
  EXPECT_STREQ(f.Current()->name, "AT89C52");  // the database's record, with its properties
  EXPECT_NE(FindDeviceProperty(f.Current(), "CPU"), nullptr);
}

TEST(DevicePage, ChangedDeviceIsKeptAfterCancelAndOutlivesTheDatabase) {
  DeviceFixture f;
  {
    ui::SheetDriver drive(f.sheet);
    ASSERT_TRUE(drive.ChooseItem(kDevices, "AT89C2051"));
    ASSERT_TRUE(drive.SelectTab("目标设备"));
    EXPECT_EQ(f.t.engine.change_level, 2);
    EXPECT_STREQ(f.Current()->name, "AT89C2051");
    // The target tab shows the new device's limits.
    EXPECT_EQ(drive.Text(CTargetPage::kDeviceName), "AT89C2051");
    EXPECT_EQ(drive.Text(CTargetPage::kFlash), "Flash:\t\t0-0x7FF");
    // The page's own copy of the configuration notes the device; the project does not.
    XmlNode* copy = f.device_page->configuration();
    EXPECT_STREQ(copy->GetAttribute("DEVICE"), "AT89C2051");
    EXPECT_STREQ(copy->GetAttribute("VENDOR"), "Atmel");
    EXPECT_STREQ(copy->GetAttribute("CLK"), "24");
    EXPECT_EQ(f.configuration->GetAttribute("DEVICE"), nullptr);
    drive.PressCancel();
  }
  EXPECT_TRUE(g_selected.empty());
  f.device_page.reset();  // releases the device database with its records
  EXPECT_STREQ(f.Current()->name, "AT89C2051");
  EXPECT_EQ(DeviceClockHz(f.Current()), 24000000u);
  EXPECT_EQ(f.t.engine.defaults.DeviceFamily(), 0);
}

TEST(DevicePage, ApplyTellsTheHostUnlessTheFocusIsOn12321) {
  DeviceFixture f;
  ui::SheetDriver drive(f.sheet);
  ASSERT_TRUE(drive.ChooseItem(kDevices, "AT89C51"));
  ASSERT_TRUE(drive.SelectTab("目标设备"));
  ASSERT_TRUE(drive.ChooseItem(CTargetPage::kDataModel, 1));
  // The Apply button carries that id, so Apply does not tell the host; OK does.
  ASSERT_TRUE(drive.PressApply());
  EXPECT_TRUE(g_selected.empty());
  ASSERT_TRUE(drive.SelectTab("选择CPU"));
  ASSERT_TRUE(drive.Focus(CDevicePage::kNoNotifyFocus));  // the browser's search field
  EXPECT_TRUE(f.device_page->OnApply());
  EXPECT_TRUE(g_selected.empty());
  ASSERT_TRUE(drive.PressOk());
  EXPECT_EQ(g_selected, (std::vector<std::string>{"AT89C51"}));
}

TEST(DevicePage, WithoutTheDatabaseThePageStaysEmptyAndQuiet) {
  test_support::TestFolder empty;
  ui::ScriptedUiServices services;
  ui::ScopedUiServices scope(services);
  DeviceFixture f(os::ToWindowsPath(empty.posix()));
  ui::SheetDriver drive(f.sheet, &services);
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text, "加载 Tarvic.dll 失败 !");
  EXPECT_EQ(f.device_page->browser(), nullptr);
  ASSERT_TRUE(drive.SelectTab("目标设备"));
  ASSERT_TRUE(drive.PressOk());
  EXPECT_TRUE(g_selected.empty());
  EXPECT_EQ(f.t.engine.change_level, 0);
  EXPECT_STREQ(f.Current()->name, "AT89C52");
  EXPECT_EQ(services.messages().size(), 1u);
}

}  // namespace
