/*
 * Tests CPravexDlg and ProjectSession::ShowSettings against a test engine whose project has an
 * active configuration "Debug" with every section. The first tests build sheets for the project, a
 * group, files and unknown elements. They check the tabs, the title, which sections the host was
 * asked to create and what each page was handed. Later tests drive the sheet through SheetDriver,
 * or through scripted UI services that play the user inside ShowSettings. The last test works
 * every page of all three kinds of sheet and fails for each control a page touched that its dialog
 * template lacks.
 */
#include "ui/sheet/pravex_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/engine_test_support.h"
#include "testing/sheet_driver.h"
#include "ui/framework/sheet_render.h"

namespace {

// The order in which SetUpProject adds the pages, device page first.
const std::vector<std::string> kProjectTabs = {"选择CPU", "目标设备", "输出", "列表", "用户",
                                               "C/C++",   "ASM",      "连接", "调试"};

// A project "demo" with an active configuration "Debug" filled with every section.
struct Project {
  Project() {
    t.Initialize();
    configuration = t.AddActiveConfiguration();
    // Cleared after the configuration is added, so created and replacements count only what the
    // sheet under test does.
    t.host.created.clear();
    t.host.replacements = 0;
  }
  XmlNode* AddFile(const char* path, const char* type) {
    XmlNode* file = AddChild(t.files, "File", {{"RelativePath", path}});
    // A null type leaves FileType absent.
    if (type != nullptr) file->SetAttribute("FileType", type);
    return file;
  }

  TestEngine t;
  XmlNode* configuration = nullptr;
};

std::string Attr(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "<none>";
}

// Project sheet: the title is the project prefix with the active name in quotes, and the defaults
// button sits at x 250 with OK's width. Pages hold the live sections, except the device page,
// which holds a clone. Nothing is created at project level.
TEST(PravexDlg, ProjectShowsNineTabsWithTargetInFront) {
  Project p;
  CPravexDlg dlg(p.t.engine, p.t.root.get(), "caption");
  ui::SheetDriver drive(dlg);
  EXPECT_EQ(dlg.kind(), CPravexDlg::Kind::kProject);
  EXPECT_EQ(dlg.GetWindowText(), "SDCC for 8051 目标工程配置\"Debug\"");
  EXPECT_EQ(drive.Tabs(), kProjectTabs);
  EXPECT_EQ(dlg.GetActivePage(), &dlg.target_page());
  ASSERT_TRUE(dlg.HasExtraButton());
  EXPECT_EQ(dlg.extra_button_id(), 1046);
  EXPECT_EQ(dlg.extra_button_text(), "默认值");
  EXPECT_EQ(dlg.extra_button_rect().x, 250);
  EXPECT_EQ(dlg.extra_button_rect().width, dlg.GetButtonRect(ui::kIdOk).width);
  // The pages were handed the sections they edit.
  EXPECT_EQ(dlg.list_page().list(), p.configuration->FindChild("SDCC_List"));
  EXPECT_EQ(dlg.link_page().linker(), p.configuration->FindChild("SDCC_Linker"));
  EXPECT_TRUE(dlg.c_param_page().project_level());
  EXPECT_NE(dlg.device_page().configuration(), p.configuration);
  EXPECT_TRUE(p.t.host.created.empty());
}

TEST(PravexDlg, ProjectWithoutToolChainSectionsShowsNothing) {
  Project p;
  // Removing only the debug section is enough to refuse the whole project.
  XmlNode* debug = p.configuration->FindChild("SDCC_Debug");
  p.configuration->RemoveChild(debug);
  delete debug;
  ui::ScriptedUiServices services;
  ui::ScopedUiServices scope(services);
  CPravexDlg dlg(p.t.engine, p.t.root.get(), "caption");
  EXPECT_EQ(dlg.GetPageCount(), 0);
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text, "请选择正确的编译工具链！");
  EXPECT_EQ(services.messages()[0].caption, "提示");
  EXPECT_EQ(services.messages()[0].buttons, ui::MessageButtons::kOk);
}

TEST(PravexDlg, DefaultOutputName) {
  struct Case {
    const char* item0;  // null: no DeviceProperties
    const char* rgf;
    bool sibling;
    const char* project_name;
    const char* expected;
  } cases[] = {
      {"B51", nullptr, false, nullptr, "8052"},   {"S", nullptr, false, nullptr, "8051"},
      {"R", "x", true, nullptr, "1write"},        {"R", "x", false, nullptr, "i2c"},
      {"R", "", false, nullptr, "RS232"},         {"Q", nullptr, false, nullptr, ""},
      {nullptr, nullptr, false, nullptr, ""},     {"B", nullptr, false, "demo", "demo"},
  };
  // Each case builds a fresh project and reads the name the output page was set up with. "B51"
  // shows that only Item0's first character counts, "Q" shows an unknown character, and "demo"
  // shows the project name overriding the device.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item0 ? c.item0 : "-") + (c.project_name ? c.project_name : ""));
    Project p;
    if (c.item0) AddChild(p.configuration, "DeviceProperties", {{"Item0", c.item0}});
    if (c.rgf) p.configuration->SetAttribute("RGF", c.rgf);
    // A second configuration after "Debug" gives it a next sibling, which turns "R" with RGF into
    // "1write".
    if (c.sibling) AddChild(p.t.configurations, "Configuration", {{"Name", "Release"}});
    if (c.project_name) p.t.root->SetAttribute("Name", c.project_name);
    CPravexDlg dlg(p.t.engine, p.t.root.get(), "caption");
    EXPECT_EQ(dlg.output_page().default_output_name(), c.expected);
  }
}

// A group gets the three tabs, and the host creates the three sections in that same order. The
// properties defaults hold IncBld and UseLocl 2, and the tool sections the file form.
TEST(PravexDlg, GroupGainsItsSectionsInFileForm) {
  Project p;
  XmlNode* group = AddChild(p.t.files, "Filter", {{"Name", "drivers"}});
  CPravexDlg dlg(p.t.engine, group, "caption");
  ui::SheetDriver drive(dlg);
  EXPECT_EQ(dlg.GetWindowText(), "SDCC for 8051 目标文件组配置\"drivers\"");
  EXPECT_EQ(drive.Tabs(), (std::vector<std::string>{"属性", "C/C++", "ASM"}));
  EXPECT_EQ(p.t.host.created,
            (std::vector<std::string>{"SDCC_FileCfg", "SDCC_CParam", "SDCC_AsmParam"}));
  XmlNode* file_cfg = group->FindChild("SDCC_FileCfg");
  EXPECT_EQ(Attr(file_cfg, "IncBld"), "2");
  EXPECT_EQ(Attr(file_cfg, "UseLocl"), "2");
  XmlNode* c_param = group->FindChild("SDCC_CParam");
  EXPECT_EQ(Attr(c_param, "Def") + Attr(c_param, "uDef") + Attr(c_param, "Inc") +
                Attr(c_param, "Misc"),
            "");
  EXPECT_EQ(Attr(c_param, "Opt"), "4,2,2,2,2,2,2,2");
  EXPECT_EQ(Attr(c_param, "Language"), "2,2,2,2,2,2,2,2,2");
  EXPECT_EQ(Attr(c_param, "CStd"), "4");
  XmlNode* asm_param = group->FindChild("SDCC_AsmParam");
  EXPECT_EQ(Attr(asm_param, "Misc"), "");
  EXPECT_EQ(Attr(asm_param, "Language"), "2,2,2,2");
  EXPECT_EQ(dlg.file_cfg_page().file_mode(), 0);
  EXPECT_FALSE(dlg.c_param_page().project_level());
  EXPECT_EQ(dlg.c_param_page().section(), c_param);
  EXPECT_NE(dlg.c_param_page().third(), c_param);  // its own copy
  EXPECT_EQ(dlg.c_param_page().configuration(), p.configuration);
  EXPECT_EQ(dlg.asm_page().second(), group);
}

// FileType decides the tool tab: 1 and 3 the compiler, 2 the assembler, none or 4 only properties.
// The properties section is created in every case.
TEST(PravexDlg, FilePagesFollowTheFileType) {
  struct Case {
    const char* type;
    std::vector<std::string> tabs;
    std::vector<std::string> created;
  } cases[] = {
      {nullptr, {"属性"}, {"SDCC_FileCfg"}},
      {"1", {"属性", "C/C++"}, {"SDCC_FileCfg", "SDCC_CParam"}},
      {"2", {"属性", "ASM"}, {"SDCC_FileCfg", "SDCC_AsmParam"}},
      {"3", {"属性", "C/C++"}, {"SDCC_FileCfg", "SDCC_CParam"}},
      {"4", {"属性"}, {"SDCC_FileCfg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type ? c.type : "none");
    Project p;
    XmlNode* file = p.AddFile("src\\main.c", c.type);
    CPravexDlg dlg(p.t.engine, file, "caption");
    ui::SheetDriver drive(dlg);
    EXPECT_EQ(dlg.GetWindowText(), "SDCC for 8051 目标文件配置\"src\\main.c\"");
    EXPECT_EQ(drive.Tabs(), c.tabs);
    EXPECT_EQ(p.t.host.created, c.created);
    EXPECT_EQ(dlg.file_cfg_page().file_mode(), 1);
    drive.PressCancel();
    // Sections made while the sheet was built stay.
    for (const std::string& name : c.created) EXPECT_NE(file->FindChild(name.c_str()), nullptr);
  }
}

// Sections already present are neither created again nor rewritten.
TEST(PravexDlg, ExistingFileSectionsAreKept) {
  Project p;
  XmlNode* file = p.AddFile("a.asm", "2");
  AddChild(file, "SDCC_FileCfg", {{"IncBld", "0"}});
  AddChild(file, "SDCC_AsmParam", {{"Language", "1,1,1,1"}});
  CPravexDlg dlg(p.t.engine, file, "caption");
  EXPECT_TRUE(p.t.host.created.empty());
  EXPECT_EQ(Attr(file->FindChild("SDCC_AsmParam"), "Language"), "1,1,1,1");
  EXPECT_EQ(Attr(file->FindChild("SDCC_FileCfg"), "IncBld"), "0");
}

TEST(PravexDlg, HostThatCreatesNoSectionGetsNoPageForIt) {
  // The properties section exists; the tool section would have to be created.
  for (const char* type : {"1", "2"}) {
    SCOPED_TRACE(type);
    Project p;
    // With the creation slot emptied, no tool section gets created, so no tool page is added.
    p.t.engine.plugin_table[kSlotGetOrCreateChild] = nullptr;
    XmlNode* file = p.AddFile("main.c", type);
    AddChild(file, "SDCC_FileCfg");
    CPravexDlg dlg(p.t.engine, file, "caption");
    EXPECT_EQ(dlg.GetPageCount(), 1);
    // The file still has only the SDCC_FileCfg child added here.
    EXPECT_EQ(file->first_child(), file->last_child());
  }
}

// The list section is missing, yet the properties tab stays because SetUpFile adds it before the
// check; the compiler section is never created.
TEST(PravexDlg, FileWithoutToolChainKeepsOnlyItsProperties) {
  Project p;
  XmlNode* list = p.configuration->FindChild("SDCC_List");
  p.configuration->RemoveChild(list);
  delete list;
  XmlNode* file = p.AddFile("main.c", "1");
  ui::ScriptedUiServices services;
  ui::ScopedUiServices scope(services);
  CPravexDlg dlg(p.t.engine, file, "caption");
  EXPECT_EQ(dlg.GetPageCount(), 1);
  EXPECT_EQ(dlg.GetPage(0), &dlg.file_cfg_page());
  EXPECT_EQ(file->FindChild("SDCC_CParam"), nullptr);
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text, "请选择正确的编译工具链！");
}

// An element name other than project, filter or file gets no pages and no title. A filter without
// Name still gets its three pages.
TEST(PravexDlg, OtherElementsAndMissingNamesLeaveTheTitleEmpty) {
  Project p;
  XmlNode* other = AddChild(p.t.files, "Folder", {{"Name", "x"}});
  CPravexDlg dlg(p.t.engine, other, "caption");
  ui::SheetDriver drive(dlg);
  EXPECT_EQ(dlg.GetPageCount(), 0);
  EXPECT_EQ(dlg.GetWindowText(), "");

  XmlNode* unnamed = AddChild(p.t.files, "Filter");
  CPravexDlg group(p.t.engine, unnamed, "caption");
  ui::SheetDriver group_drive(group);
  EXPECT_EQ(group.GetWindowText(), "");
  EXPECT_EQ(group.GetPageCount(), 3);
}

TEST(PravexDlg, EnterAndEscapeNeitherCloseNorReachTheField) {
  Project p;
  CPravexDlg dlg(p.t.engine, p.t.root.get(), "caption");
  ui::SheetDriver drive(dlg);
  // Both keys are sent once as a key press and once as typed characters. The sheet stays open, and
  // the clock field keeps its starting text.
  for (int key : {ui::kVkReturn, ui::kVkEscape}) {
    drive.PressKey(CTargetPage::kClock, key);
    drive.TypeChars(CTargetPage::kClock, std::string(1, static_cast<char>(key)));
  }
  EXPECT_FALSE(dlg.IsEnded());
  EXPECT_EQ(drive.Text(CTargetPage::kClock), "12.000000");
}

// On the device tab the defaults button leaves the target page's working copy alone, so CodeSTR is
// unchanged. On the target tab it clears field 1012, and OK stores -1,-1 in all three CodeSTR
// entries.
TEST(PravexDlg, DefaultsButtonResetsOnlyThePageInFront) {
  Project p;
  p.configuration->SetAttribute("CodeSTR", "0,0x8000#-1,-1#-1,-1");
  CPravexDlg dlg(p.t.engine, p.t.root.get(), "caption");
  ui::SheetDriver drive(dlg);
  ASSERT_TRUE(drive.SelectTab("选择CPU"));
  EXPECT_TRUE(drive.PressDefaults());
  EXPECT_STREQ(dlg.target_page().working_copy()->GetAttribute("CodeSTR"),
               "0,0x8000#-1,-1#-1,-1");
  ASSERT_TRUE(drive.SelectTab("目标设备"));
  EXPECT_EQ(drive.Text(1012), "0x8000");
  EXPECT_TRUE(drive.PressDefaults());
  EXPECT_EQ(drive.Text(1012), "");
  EXPECT_TRUE(drive.PressOk());
  EXPECT_STREQ(p.configuration->GetAttribute("CodeSTR"), "-1,-1#-1,-1#-1,-1");
}

// ShowSettings runs the sheet through the current services; the script plays the user.
struct ShowFixture : Project {
  // services is declared before scope, so it is already built when scope is handed it.
  ShowFixture() : scope(services) {}
  ui::ScriptedUiServices services;
  ui::ScopedUiServices scope;
};

TEST(ShowSettings, ReturnsTheChangeLevelOfTheAppliedPages) {
  ShowFixture f;
  f.t.engine.change_level = 3;
  // Choosing data model 2 and pressing OK: the change level counts from nothing rather than the
  // preset 3, and the call returns 2.
  f.services.QueueSheet([](ui::PropertySheet& sheet) {
    ui::SheetDriver drive(sheet);
    drive.ChooseItem(CTargetPage::kDataModel, 2);
    drive.PressOk();
  });
  EXPECT_EQ(f.t.engine.ShowSettings(f.t.root.get()), 2);
  EXPECT_STREQ(f.configuration->GetAttribute("DSTType"), "2");
  EXPECT_EQ(f.t.root->GetAttribute("LocalConfigure"), nullptr);

  // Cancelled: the level starts again from nothing.
  EXPECT_EQ(f.t.engine.ShowSettings(f.t.root.get()), 0);
}

TEST(ShowSettings, OldConfigurationIsConvertedOnlyWhenTheUserAgrees) {
  // A configuration without tool sections brings a conversion question. No leaves it as it is and
  // shows no sheet; Yes converts it, adding SDCC_Output, and then shows the sheet. Either way the
  // call returns 0.
  for (int answer : {ui::kIdNo, ui::kIdYes}) {
    SCOPED_TRACE(answer);
    ShowFixture f;
    XmlNode* old = AddChild(f.t.configurations, "Configuration", {{"Name", "Old"}});
    f.t.engine.active_configuration_name = "Old";
    f.services.QueueAnswer(answer);
    bool shown = false;
    f.services.QueueSheet([&](ui::PropertySheet&) { shown = true; });
    EXPECT_EQ(f.t.engine.ShowSettings(f.t.root.get()), 0);
    ASSERT_EQ(f.services.messages().size(), 1u);
    EXPECT_EQ(f.services.messages()[0].text,
              "您使用的是旧版本的工程配置或选择了其他工具链。是否进行转换？");
    EXPECT_EQ(shown, answer == ui::kIdYes);
    EXPECT_EQ(old->FindChild("SDCC_Output") != nullptr, answer == ui::kIdYes);
  }
}

TEST(ShowSettings, WithoutActiveConfigurationNothingShows) {
  ShowFixture f;
  // No configuration carries the active name, so ShowSettings returns 0 without a sheet or a
  // notice.
  f.t.engine.active_configuration_name = "Missing";
  bool shown = false;
  f.services.QueueSheet([&](ui::PropertySheet&) { shown = true; });
  EXPECT_EQ(f.t.engine.ShowSettings(f.t.root.get()), 0);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(f.services.messages().empty());
}

TEST(ShowSettings, LocalConfigureIsRecomputedAfterTheSheetCloses) {
  // LocalConfigure is recomputed on the file even though the sheet is cancelled. IncBld 2 with
  // goal 4, the first Opt value, gives "0" whatever the switches; goal 3 or IncBld 0 gives "1".
  struct Case {
    const char* inc_bld;
    const char* opt;
    const char* expected;
  } cases[] = {
      {"2", "4,2,2,2,2,2,2,2", "0"},
      {"2", "4,1,0,0,0,0,0,0", "0"},  // switches off: only the goal counts
      {"2", "3,2,2,2,2,2,2,2", "1"},
      {"0", "4,2,2,2,2,2,2,2", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inc_bld) + " " + c.opt);
    ShowFixture f;
    XmlNode* file = f.AddFile("main.c", "1");
    f.t.engine.change_level = 0;
    f.services.QueueSheet([&](ui::PropertySheet& sheet) {
      // Sections exist by now; the user's edits stand in for a page's apply.
      sheet.GetPage(0)->Create();
      file->FindChild("SDCC_FileCfg")->SetAttribute("IncBld", c.inc_bld);
      file->FindChild("SDCC_CParam")->SetAttribute("Opt", c.opt);
      // Cancelling leaves the direct edits in place, so only the recomputation decides
      // LocalConfigure.
      sheet.PressCancel();
    });
    f.t.engine.ShowSettings(file);
    EXPECT_STREQ(file->GetAttribute("LocalConfigure"), c.expected);
  }
}

TEST(ShowSettings, OnlyAShownCompilerPageAsksForTheFullOptComparison) {
  // With the compiler page only rendered the file reads "0"; once its tab has been selected, it
  // reads "1".
  for (bool show : {false, true}) {
    SCOPED_TRACE(show ? "shown" : "listed only");
    ShowFixture f;
    f.configuration->FindChild("SDCC_CParam")->SetAttribute("Opt", "2,1,0,0,0,0,1,1");
    XmlNode* file = f.AddFile("main.c", "1");
    // The goal follows the configuration, the switches do not: only a full comparison of
    // Opt, which the enabled switches of a shown page ask for, calls that local.
    AddChild(file, "SDCC_CParam",
             {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""}, {"Opt", "4,1,0,0,0,0,0,0"},
              {"Language", "2,2,2,2,2,2,2,2,2"}, {"CStd", "4"}});
    f.services.QueueSheet([&](ui::PropertySheet& sheet) {
      ui::SheetDriver drive(sheet, &f.services);
      if (show) {
        drive.SelectTab("C/C++");
      } else {
        ui::RenderSheet(sheet);  // what pravex settings prints: every page's controls
      }
      drive.PressCancel();
    });
    f.t.engine.ShowSettings(file);
    EXPECT_STREQ(file->GetAttribute("LocalConfigure"), show ? "1" : "0");
  }
}

}  // namespace

namespace {

// Filled by the observer during the walk and reported once all three sheets are closed.
std::vector<std::pair<int, int>> g_missing_controls;

void NoteMissingControl(int template_id, int control_id) {
  g_missing_controls.emplace_back(template_id, control_id);
}

// Shows every tab, restores its defaults, applies, and closes with OK, as a user might; every
// control a page touches on the way must exist in its template.
void WorkEveryPage(CPravexDlg& dlg) {
  ui::SheetDriver drive(dlg);
  // One No is queued, so a message box raised during the walk does not hold it up.
  drive.AnswerNextMessageBox(ui::kIdNo);
  const std::vector<std::string> tabs = drive.Tabs();
  for (size_t i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(tabs[i]);
    // Each tab is selected, reset and applied in turn; a failed selection ends the walk for that
    // sheet.
    ASSERT_TRUE(drive.SelectTab(static_cast<int>(i)));
    drive.PressDefaults();
    drive.PressApply();
  }
  drive.PressOk();
}

}  // namespace

// Works a project sheet, a sheet for a type-1 file and one for a named group, each on a fresh
// project. The observer is removed before the failures are reported, one per missing control.
TEST(PravexDlg, EveryControlAPageUsesIsInItsTemplate) {
  g_missing_controls.clear();
  ui::SetMissingControlObserver(&NoteMissingControl);
  {
    Project p;
    CPravexDlg project(p.t.engine, p.t.root.get(), "project");
    WorkEveryPage(project);
  }
  {
    Project p;
    XmlNode* file = p.AddFile("main.c", "1");
    CPravexDlg sheet(p.t.engine, file, "file");
    WorkEveryPage(sheet);
  }
  {
    Project p;
    XmlNode* group = AddChild(p.t.files, "Filter", {{"Name", "drivers"}});
    CPravexDlg sheet(p.t.engine, group, "group");
    WorkEveryPage(sheet);
  }
  ui::SetMissingControlObserver(nullptr);
  for (const auto& [template_id, control_id] : g_missing_controls) {
    ADD_FAILURE() << "dialog " << template_id << " has no control " << control_id;
  }
}
