/*
 * Drives CTargetPage inside a sheet that holds only that page, using a test engine whose one
 * device carries a property list the test chooses. Each test builds a fresh TargetFixture and acts
 * through SheetDriver or the page. It then checks the field texts, the messages shown, the working
 * copy, the live element and the change level the engine records. Values read with Stored come
 * from the live element, so they show only what an apply handed over.
 */
#include "ui/pages/target_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

// Ids of the region edits as the tests use them; code #1's start 1573 and length 1013 appear bare
// further down.
constexpr int kCode0Start = 1011, kCode0Length = 1012, kCode2Length = 1014;
constexpr int kData0Start = 1016, kData0Length = 1017, kData1Start = 1578, kData1Length = 1018;
constexpr int kData2Start = 1579, kData2Length = 1019;

// A project whose active configuration carries the target keys, and a sheet holding only
// the target page.
struct TargetFixture {
  // By default the CPU property holds IRAM, IROM and CLOCK, so RAM, Flash and the default clock
  // all have something to read.
  explicit TargetFixture(const char* device_name = "AT89C52",
                         const char* cpu = "CPU=IRAM(0-0xFF) IROM(0-0x1FFF) CLOCK(11059200)") {
    properties[0] = cpu;
    t.device.name = device_name;
    t.device.vendor = "Atmel";
    t.device.properties = properties;
    t.Initialize();
    // One code region and the large model are stored, so loading and defaults both have values to
    // show or replace.
    configuration = AddChild(t.configurations, "Configuration",
                             {{"Name", "Debug"},
                              {"CLK", "11.0592"},
                              {"DSTType", "2"},
                              {"CodeSTR", "0,0x8000#-1,-1#-1,-1"},
                              {"DataSTR", "-1,-1#-1,-1#-1,-1"}});
    AddChild(configuration, "SDCC_Output");
    // SetUp comes after the keys and the child are added, so the clone carries them.
    page.SetUp(configuration);
    sheet.AddPage(&page);
  }

  // Reads the live element, not the working copy, so it changes only when an apply replaces the
  // node.
  const char* Stored(const char* key) const { return configuration->GetAttribute(key); }

  // The list ends at its null second entry, which is where CpuProperty's loop stops.
  const char* properties[2] = {nullptr, nullptr};
  // Members are built in declaration order: t must exist before page takes t.engine, and
  // configuration before page.SetUp runs in the body.
  TestEngine t;
  XmlNode* configuration = nullptr;
  CTargetPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

TEST(TargetPage, LoadShowsDeviceFactsClockModelAndRegions) {
  TargetFixture f;
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(CTargetPage::kDeviceName), "AT89C52");
  EXPECT_EQ(drive.Text(CTargetPage::kVendor), "生产商：\tAtmel");
  EXPECT_EQ(drive.Text(CTargetPage::kFamily), "器件家族：\tMCS-51");
  EXPECT_EQ(drive.Text(CTargetPage::kRam), "RAM:\t\t0-0xFF");
  EXPECT_EQ(drive.Text(CTargetPage::kFlash), "Flash:\t\t0-0x1FFF");
  // CLK "11.0592" is printed with "%4f", which keeps six decimals.
  EXPECT_EQ(drive.Text(CTargetPage::kClock), "11.059200");
  EXPECT_EQ(drive.Selection(CTargetPage::kDataModel), 2);
  EXPECT_EQ(drive.Items(CTargetPage::kDataModel).size(), 3u);
  EXPECT_EQ(drive.Text(kCode0Start), "0");
  EXPECT_EQ(drive.Text(kCode0Length), "0x8000");
  // A stored "-1" is shown as an empty field.
  EXPECT_EQ(drive.Text(kCode2Length), "");
  EXPECT_EQ(drive.Text(kData0Start), "");
  // Loading alone does not enable Apply.
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
}

TEST(TargetPage, WithoutCpuPropertyTheMemoryLinesStayBareAndFlat24IsOffered) {
  // No CPU property leaves both memory lines bare, and this device gives the data model list its
  // fourth item.
  TargetFixture f("DS80C390", "OTHER=1");
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Text(CTargetPage::kRam), "RAM:\t\t");
  EXPECT_EQ(drive.Text(CTargetPage::kFlash), "Flash:\t\t");
  std::vector<std::string> items = drive.Items(CTargetPage::kDataModel);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[3], "24位模式");
}

TEST(TargetPage, CpuPropertyNameIgnoresLetterCaseAndTakesAnySeparator) {
  const struct {
    const char* property;
    const char* ram;
    const char* clock_after_defaults;
  } cases[] = {
      {"cpu:IRAM(0-0x7F) IROM(0-0xFFF) CLOCK(24000000)", "RAM:\t\t0-0x7F", "24.000000"},
      {"Cpu=IRAM(0-0xFF) CLOCK(0x16E3600)", "RAM:\t\t0-0xFF", "24.000000"},
      {"CPU", "RAM:\t\t", "0.000000"},  // a bare name: nothing after it to read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    TargetFixture f("AT89C52", c.property);
    ui::SheetDriver drive(f.sheet);
    EXPECT_EQ(drive.Text(CTargetPage::kRam), c.ram);
    // Only RestoreDefaults takes the clock from the device's CLOCK text.
    f.page.RestoreDefaults();
    EXPECT_EQ(drive.Text(CTargetPage::kClock), c.clock_after_defaults);
  }
}

TEST(TargetPage, KeystrokeFilterLooksAtTheWholeText) {
  struct Case {
    const char* before;
    const char* typed;
    const char* after;
  } cases[] = {
      {"", "0x1F", "0x1F"},      // x after a lone 0, then hexadecimal digits
      {"", "1x", "1"},           // x after anything else is dropped
      {"", "G12", "12"},         // letters never pass in a decimal field
      {"0x", "aAfFgG9", "0xaAfF9"},
      {"0X1", "x", "0X1"},
      {"12", ".\b", "12"},       // "." and backspace always pass
      {"00", "x", "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " + " + c.typed);
    TargetFixture f;
    ui::SheetDriver drive(f.sheet);
    // The starting text is set directly, so it skips the key filter; only the typed characters are
    // filtered.
    f.page.SetDlgItemText(kData0Start, c.before);
    drive.TypeChars(kData0Start, c.typed);
    EXPECT_EQ(f.page.GetDlgItemText(kData0Start), c.after);
  }
}

TEST(TargetPage, LeavingAnAddressFieldNormalisesIt) {
  TargetFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.TypeChars(kData0Start, "4096");
  // Typing fires the change notification, which marks the page modified.
  EXPECT_TRUE(f.sheet.IsApplyEnabled());
  drive.LeaveField(kData0Start);
  EXPECT_EQ(drive.Text(kData0Start), "0x1000");

  f.page.SetDlgItemText(kData0Length, "zz");
  drive.LeaveField(kData0Length);
  // A text with no number is emptied when the field is left, and one message is shown.
  EXPECT_EQ(drive.Text(kData0Length), "");
  ASSERT_EQ(drive.messages().size(), 1u);
  EXPECT_EQ(drive.messages()[0].text, "您输入的数值含有非法字符");
}

TEST(TargetPage, LeavingTheClockWritesClkAndSimclk) {
  TargetFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.ClearField(CTargetPage::kClock);
  drive.TypeChars(CTargetPage::kClock, "24");
  drive.LeaveField(CTargetPage::kClock);
  // The field shows the text from the float check, while the working copy holds the "%f" form of
  // the number.
  EXPECT_EQ(drive.Text(CTargetPage::kClock), "24.0000");
  EXPECT_STREQ(f.page.working_copy()->GetAttribute("CLK"), "24.000000");
  EXPECT_STREQ(f.page.working_copy()->GetAttribute("SIMCLK"), "24.000000");
  // Clock edits reach only the working copy until apply.
  EXPECT_STREQ(f.Stored("CLK"), "11.0592");  // nothing reaches the tree before apply

  drive.ClearField(CTargetPage::kClock);
  drive.TypeChars(CTargetPage::kClock, "abc");
  drive.LeaveField(CTargetPage::kClock);
  // Invalid input puts the last accepted clock back and shows one message; the working copy keeps
  // 24.
  EXPECT_EQ(drive.Text(CTargetPage::kClock), "24.0000");
  ASSERT_EQ(drive.messages().size(), 1u);
  EXPECT_EQ(drive.messages()[0].caption, "无效浮点数");

  EXPECT_TRUE(drive.PressOk());
  EXPECT_STREQ(f.Stored("CLK"), "24.000000");
  EXPECT_STREQ(f.Stored("SIMCLK"), "24.000000");
  // The model did not change, so the level is 1.
  EXPECT_EQ(f.t.engine.change_level, 1);
}

TEST(TargetPage, TypedClockAndRegionsSurviveTabSwitchesAndRefusedApplies) {
  TargetFixture f;
  ui::PropertyPage other(111);
  f.sheet.AddPage(&other);
  ui::SheetDriver drive(f.sheet);
  drive.ClearField(CTargetPage::kClock);
  drive.TypeChars(CTargetPage::kClock, "20");
  drive.TypeChars(kData1Length, "16");
  // Leaving the tab runs kill-focus: the clock goes into the working copy and "16" is normalised
  // to "0x0010".
  ASSERT_TRUE(drive.SelectTab(1));  // the length field is left: its check runs
  ASSERT_TRUE(drive.SelectTab(0));
  // OnSetActive reloads the clock from the working copy's CLK but leaves region fields as typed.
  EXPECT_EQ(drive.Text(CTargetPage::kClock), "20.000000");
  EXPECT_EQ(drive.Text(kData1Length), "0x0010");

  // A length without a start is refused, and refused again: the text stays to be corrected.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_FALSE(drive.PressOk());
    EXPECT_FALSE(f.sheet.IsEnded());
    EXPECT_EQ(drive.messages().size(), static_cast<size_t>(attempt));
    // A refused apply stores nothing and reloads no region, so the typed length stays for
    // correction.
    EXPECT_EQ(drive.Text(kData1Length), "0x0010");
  }
  drive.TypeChars(kData1Start, "256");
  ASSERT_TRUE(drive.PressOk());
  // 256 is normalised to 0x0100 when OK takes focus off the field.
  EXPECT_STREQ(f.Stored("DataSTR"), "-1,-1#0x0100,0x0010#-1,-1");
  EXPECT_STREQ(f.Stored("CLK"), "20.000000");
}

TEST(TargetPage, ApplyRefusesBadRegionsWithMessageAndFocus) {
  struct Field {
    int id;
    const char* text;
  };
  struct Case {
    const char* name;
    std::vector<Field> fields;
    const char* message;
    int focus;
  } cases[] = {
      {"length without start", {{kData1Length, "0x10"}}, "开始地址不能为空！", kData1Start},
      {"sum beyond 65535", {{kCode0Start, "0xFF00"}, {kCode0Length, "0x0100"}},
       "您输入的地址长度超出了范围!", kCode0Length},
      {"start beyond 65535", {{kData2Start, "70000"}}, "您输入的地址长度超出了范围!",
       kData2Length},
      {"data 1 over data 0",
       {{kData0Start, "0"}, {kData0Length, "0x1000"}, {kData1Start, "0x800"},
        {kData1Length, "0x1000"}},
       "数据存储器#1覆盖了数据存储器#0", kData1Length},
      {"data 2 over data 0 with data 1 apart",
       {{kData0Start, "0"}, {kData0Length, "0x1000"}, {kData1Start, "0x2000"},
        {kData1Length, "0x100"}, {kData2Start, "0x800"}, {kData2Length, "0x10"}},
       "数据存储器#2覆盖了数据存储器#0", kData2Length},
      {"data 2 over data 1 with data 0 apart",
       {{kData0Start, "0"}, {kData0Length, "0x100"}, {kData1Start, "0x1000"},
        {kData1Length, "0x100"}, {kData2Start, "0x10FF"}, {kData2Length, "0x10"}},
       "数据存储器#2覆盖了数据存储器#1", kData2Length},
      {"data 1 around data 0",
       {{kData0Start, "0x100"}, {kData0Length, "0x10"}, {kData1Start, "0"},
        {kData1Length, "0x1000"}},
       "数据存储器#1覆盖了数据存储器#0", kData1Length},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetFixture f;
    ui::SheetDriver drive(f.sheet);
    // Texts go straight into the fields; the page is then marked modified so the sheet treats it
    // as changed.
    for (const Field& field : c.fields) f.page.SetDlgItemText(field.id, field.text);
    drive.TypeChars(kData0Start, "");  // a change the user made
    f.page.SetModified(true);
    EXPECT_FALSE(drive.PressOk());
    EXPECT_FALSE(f.sheet.IsEnded());
    ASSERT_EQ(drive.messages().size(), 1u);
    EXPECT_EQ(drive.messages()[0].text, c.message);
    EXPECT_EQ(drive.messages()[0].caption, "提示");
    EXPECT_EQ(f.sheet.GetFocusId(), c.focus);
    EXPECT_STREQ(f.Stored("CodeSTR"), "0,0x8000#-1,-1#-1,-1");
    // No replacement shows that the refusal came before anything was handed to the engine.
    EXPECT_EQ(f.t.host.replacements, 0);
  }
}

TEST(TargetPage, ApplyAcceptsTouchingAndCodeOverlapsAndWritesBothLists) {
  TargetFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.TypeChars(kData0Start, "0");
  drive.TypeChars(kData0Length, "2048");
  drive.LeaveField(kData0Length);
  drive.TypeChars(kData1Start, "0x800");
  drive.TypeChars(kData1Length, "0x800");
  // Code regions are not checked for overlap, only data regions.
  drive.TypeChars(1573, "0");  // code #1 lies inside code #0: allowed
  drive.TypeChars(1013, "16");
  EXPECT_TRUE(drive.PressOk());  // the focus leaves the last field: it is normalised too
  EXPECT_TRUE(drive.messages().empty());
  // 0..0x7FF and 0x800..0xFFF touch without sharing an address, so they are accepted.
  EXPECT_STREQ(f.Stored("DataSTR"), "0x0000,0x0800#0x0800,0x0800#-1,-1");
  // Code #0 was never edited, so it keeps its stored text; code #1 was left and normalised.
  EXPECT_STREQ(f.Stored("CodeSTR"), "0,0x8000#0x0000,0x0010#-1,-1");
  EXPECT_EQ(f.t.engine.change_level, 1);
}

TEST(TargetPage, DataModelChangeRaisesLevelTwo) {
  TargetFixture f;
  ui::SheetDriver drive(f.sheet);
  drive.ChooseItem(CTargetPage::kDataModel, 1);
  // Choosing an item writes its index into the working copy at once.
  EXPECT_STREQ(f.page.working_copy()->GetAttribute("DSTType"), "1");
  EXPECT_TRUE(drive.PressApply());
  EXPECT_STREQ(f.Stored("DSTType"), "1");
  EXPECT_EQ(f.t.engine.change_level, 2);
  EXPECT_EQ(f.t.host.replacements, 1);
  // Nothing changed since: a second apply hands nothing over.
  f.page.SetModified(true);
  // modified_ was cleared by the first apply, so re-enabling Apply alone hands nothing over.
  EXPECT_TRUE(drive.PressApply());
  EXPECT_EQ(f.t.host.replacements, 1);
}

TEST(TargetPage, DefaultsTakeTheDeviceClockAsShown) {
  TargetFixture f;
  ui::SheetDriver drive(f.sheet);
  f.page.RestoreDefaults();
  // The device's 11059200 Hz is shown as 11.059200.
  EXPECT_EQ(drive.Text(CTargetPage::kClock), "11.059200");
  EXPECT_EQ(drive.Selection(CTargetPage::kDataModel), 0);
  EXPECT_EQ(drive.Text(kCode0Start), "");
  EXPECT_EQ(drive.Text(kCode0Length), "");
  EXPECT_TRUE(f.sheet.IsApplyEnabled());
  EXPECT_TRUE(drive.PressOk());
  EXPECT_STREQ(f.Stored("CLK"), "11.059200");
  // Defaults write CLK only; SIMCLK was never stored.
  EXPECT_EQ(f.Stored("SIMCLK"), nullptr);
  EXPECT_STREQ(f.Stored("DSTType"), "0");
  EXPECT_STREQ(f.Stored("CodeSTR"), "-1,-1#-1,-1#-1,-1");
  EXPECT_STREQ(f.Stored("DataSTR"), "-1,-1#-1,-1#-1,-1");
  // Leaving the large model is a change of data model.
  EXPECT_EQ(f.t.engine.change_level, 2);
}

TEST(TargetPage, DefaultsWithoutClockPropertyGiveZero) {
  TargetFixture f("AT89C52", "CPU=IRAM(0-0xFF)");
  ui::SheetDriver drive(f.sheet);
  f.page.RestoreDefaults();
  // With no CLOCK text, hz stays 0.
  EXPECT_EQ(drive.Text(CTargetPage::kClock), "0.000000");
  EXPECT_EQ(drive.Text(CTargetPage::kRam), "RAM:\t\t0-0xFF");
}

}  // namespace
