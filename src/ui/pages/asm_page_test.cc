/*
 * Drives CAsmPage alone in a property sheet through SheetDriver, at project level and at file
 * level. Each test builds a fresh AssemblerFixture, works the controls, and then reads three
 * things: the page's working copy, the live section, and the Rebuild marks on the root, the file
 * and the configuration.
 */
#include "ui/pages/asm_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/engine_test_support.h"
#include "ui/framework/property_sheet.h"
#include "testing/sheet_driver.h"

namespace {

std::string Attr(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "<none>";
}

// The assembler page alone in a sheet, for the configuration or for one assembler file.
struct AssemblerFixture {
  // At project level the page edits the configuration's own SDCC_AsmParam. At file level it edits
  // a new section on the assembler file, whose Language "1,0,2,2" leaves the first box checked,
  // the second unchecked and the last two deferring to the enclosing level.
  explicit AssemblerFixture(bool project_level) {
    t.Initialize();
    configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
    t.engine.NodeAdded(configuration);
    t.engine.project_root = t.root.get();
    file = AddChild(t.files, "File", {{"RelativePath", ".\\boot.asm"}, {"FileType", "2"}});
    if (project_level) {
      section = configuration->FindChild("SDCC_AsmParam");
      page.SetUp(configuration->FindChild("SDCC_Output"), configuration->FindChild("SDCC_List"),
                 section, nullptr, true);
    } else {
      section = AddChild(file, "SDCC_AsmParam",
                         {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                          {"Language", "1,0,2,2"}});
      page.SetUp(section->Clone(), file, section, configuration, false);
    }
    sheet.AddPage(&page);
  }

  // Declared before page, so the engine already exists when page is constructed with a reference
  // to it.
  TestEngine t;
  XmlNode* configuration = nullptr;
  XmlNode* file = nullptr;
  XmlNode* section = nullptr;
  CAsmPage page{t.engine};
  ui::PropertySheet sheet{"sheet"};
};

TEST(AsmPage, DefaultsFollowTheLevel) {
  const struct {
    bool project_level;
    const char* language;
    int shown;
  } cases[] = {{true, "0,0,0,0", ui::kUnchecked}, {false, "2,2,2,2", ui::kIndeterminate}};
  for (const auto& c : cases) {
    AssemblerFixture f(c.project_level);
    ui::SheetDriver drive(f.sheet);
    // The click and the typed text make the working copy differ from the defaults before the
    // reset.
    drive.Click(CAsmPage::kLanguage[1]);
    drive.TypeChars(CAsmPage::kMisc, "-x");
    f.page.RestoreDefaults();
    EXPECT_EQ(Attr(f.page.working_copy(), "Language"), c.language);
    EXPECT_EQ(Attr(f.page.working_copy(), "Misc"), "");
    for (int id : CAsmPage::kLanguage) EXPECT_EQ(drive.Check(id), c.shown) << id;
    EXPECT_EQ(drive.Text(CAsmPage::kMisc), "");
  }
}

TEST(AsmPage, ApplyMarksTheProjectOrTheFile) {
  for (bool project_level : {true, false}) {
    AssemblerFixture f(project_level);
    ui::SheetDriver drive(f.sheet);
    drive.TypeChars(CAsmPage::kDefinitions, "=A");  // "=" never reaches the field
    EXPECT_EQ(drive.Text(CAsmPage::kDefinitions), "A");
    ASSERT_TRUE(drive.PressOk());
    EXPECT_EQ(Attr(f.section, "Def"), "A");
    // Rebuild lands on the project root at project level and on the file at file level; the
    // configuration is not marked in either case.
    EXPECT_EQ(Attr(f.t.root.get(), "Rebuild"), project_level ? "1" : "<none>");
    EXPECT_EQ(Attr(f.file, "Rebuild"), project_level ? "<none>" : "1");
    EXPECT_EQ(Attr(f.configuration, "Rebuild"), "<none>");
    EXPECT_EQ(f.t.engine.change_level, 2);
  }
}

TEST(AsmPage, FileLevelBoxesCycleThroughIndeterminate) {
  AssemblerFixture f(false);
  ui::SheetDriver drive(f.sheet);
  EXPECT_EQ(drive.Check(CAsmPage::kLanguage[0]), ui::kChecked);
  // From checked (1), a click gives 2, which defers to the enclosing level; a second click gives
  // 0.
  drive.Click(CAsmPage::kLanguage[0]);
  EXPECT_EQ(Attr(f.page.working_copy(), "Language"), "2,0,2,2");
  drive.Click(CAsmPage::kLanguage[0]);
  EXPECT_EQ(Attr(f.page.working_copy(), "Language"), "0,0,2,2");
}

}  // namespace
