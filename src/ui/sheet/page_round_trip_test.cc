// Each tool page once through: every control changed as a user would, OK, then the section's
// attributes and the command line the next build hands to the tool. The page's preview must be
// exactly the options of that command.
#include <gtest/gtest.h>

#include <string>

#include "testing/build_test_support.h"
#include "testing/sheet_driver.h"
#include "ui/controls/path_list_dlg.h"
#include "ui/sheet/pravex_dlg.h"

namespace {

// Expected commands start with these tool prefixes. The compiler command appends the preview
// directly after kSdcc, while the assembler process puts a space before it.
const std::string kSdcc = QuotedTool("sdcc");
const std::string kSdas = QuotedTool("sdas8051");

// "key=value|key=value..." of every attribute, in stored order.
std::string Attributes(const XmlNode* node) {
  std::string text;
  for (XmlAttribute* a = node->FirstAttribute(); a; a = node->NextAttribute(a)) {
    // The bar goes only between entries, so two attributes give "a=1|b=2" and none gives an empty
    // string.
    text += (text.empty() ? "" : "|") + std::string(a->name.c_str()) + "=" + a->value.c_str();
  }
  return text;
}

// The next path list dialog gets a new item.
void AddThroughPathList(ui::SheetDriver& drive, const char* item) {
  // The script runs when the page opens its path list dialog, so it must be queued before the
  // include or library-folder button is clicked.
  drive.services().QueueDialog([item](ui::Dialog& d) {
    ui::DialogActions act(d);
    act.Click(ui::CPathListDlg::kIdToolButtons[0]);
    act.TypeChars(ui::CPathListDlg::kIdList, item);
    act.PressOk();
  });
}

void ChangeEveryCompilerControl(ui::SheetDriver& drive) {
  // Two names separated by a space, so the preview must hold one -D option for each.
  drive.TypeChars(CCParamPage::kDefinitions, "FAST LEVEL");
  drive.ChooseItem(CCParamPage::kStandard, 3);
  for (int id : CCParamPage::kLanguage) drive.Click(id);
  drive.ChooseItem(CCParamPage::kGoal, 1);
  for (int id : CCParamPage::kOptimise) drive.Click(id);
  drive.TypeChars(CCParamPage::kMisc, "--fverbose-asm");
  AddThroughPathList(drive, "inc");
  // Opens the path list dialog that plays the script queued just above.
  drive.Click(CCParamPage::kIncludeButton);
}

void ChangeEveryAssemblerControl(ui::SheetDriver& drive) {
  drive.TypeChars(CAsmPage::kDefinitions, "BOOT");
  for (int id : CAsmPage::kLanguage) drive.Click(id);
  drive.TypeChars(CAsmPage::kMisc, "-x");
  AddThroughPathList(drive, "asm");
  drive.Click(CAsmPage::kIncludeButton);
}

TEST(PageRoundTrip, CompilerPageAtProjectLevel) {
  BuildProject p;
  p.AddFile(p.t.files, ".\\main.c");
  CPravexDlg dlg(p.engine(), p.t.root.get(), "caption");
  ui::SheetDriver drive(dlg);
  ASSERT_TRUE(drive.SelectTab("C/C++"));
  ChangeEveryCompilerControl(drive);
  std::string preview = drive.Text(CCParamPage::kPreview);
  ASSERT_TRUE(drive.PressOk());
  // At project level the attributes keep the order of the configuration's existing section. Every
  // language box was toggled once, so Language reads all 1.
  EXPECT_EQ(Attributes(p.Section("SDCC_CParam")),
            "Def=FAST LEVEL|uDef=|Inc=inc|Misc=--fverbose-asm|Opt=1,0,1,1,1,1,0,0|CStd=3|"
            "Language=1,1,1,1,1,1,1,1,1");
  // The build must report 1 before its recorded commands are inspected.
  ASSERT_EQ(p.engine().Build(0), 1);
  ASSERT_FALSE(p.commands.empty());
  // The first command compiles main.c. Only the source and object options follow the preview, so
  // the preview must be exactly the page's options.
  EXPECT_EQ(p.commands[0], kSdcc + preview + " -c \".\\main.c\" -o \"Z:\\w\\Debug\\main.rel\"");
  for (const char* option : {" -DFAST -DLEVEL ", "--opt-code-speed", "--fverbose-asm"}) {
    EXPECT_NE(preview.find(option), std::string::npos) << option << " in " << preview;
  }
}

TEST(PageRoundTrip, CompilerPageAtFileLevel) {
  BuildProject p;
  XmlNode* main = p.AddFile(p.t.files, ".\\main.c");
  CPravexDlg dlg(p.engine(), main, "caption");
  ui::SheetDriver drive(dlg);
  ASSERT_TRUE(drive.SelectTab("C/C++"));
  ChangeEveryCompilerControl(drive);
  std::string preview = drive.Text(CCParamPage::kPreview);
  ASSERT_TRUE(drive.PressOk());
  // At file level the order is that of the file form written by CompilerSectionOf, ending with
  // CStd. Boxes clicked once from that form's 2 entries read 0, and the first Opt value 1 is the
  // goal chosen.
  EXPECT_EQ(Attributes(main->FindChild("SDCC_CParam")),
            "Def=FAST LEVEL|uDef=|Inc=inc|Misc=--fverbose-asm|Opt=1,0,0,0,0,0,0,0|"
            "Language=0,0,0,0,0,0,0,0,0|CStd=3");
  ASSERT_EQ(p.engine().Build(0), 1);
  ASSERT_FALSE(p.commands.empty());
  EXPECT_EQ(p.commands[0], kSdcc + preview + " -c \".\\main.c\" -o \"Z:\\w\\Debug\\main.rel\"");
}

TEST(PageRoundTrip, AssemblerPageAtBothLevels) {
  // Both levels run through one body; only the owner of the edited section and the resulting
  // Language values differ.
  for (bool project_level : {true, false}) {
    SCOPED_TRACE(project_level ? "project" : "file");
    BuildProject p;
    XmlNode* boot = p.AddFile(p.t.files, ".\\boot.asm");
    CPravexDlg dlg(p.engine(), project_level ? p.t.root.get() : boot, "caption");
    ui::SheetDriver drive(dlg);
    ASSERT_TRUE(drive.SelectTab("ASM"));
    ChangeEveryAssemblerControl(drive);
    std::string preview = drive.Text(CAsmPage::kPreview);
    ASSERT_TRUE(drive.PressOk());
    const XmlNode* section = project_level ? p.Section("SDCC_AsmParam")
                                           : boot->FindChild("SDCC_AsmParam");
    EXPECT_EQ(Attributes(section), std::string("Def=BOOT|uDef=|Inc=asm|Misc=-x|Language=") +
                                       (project_level ? "1,1,1,1" : "0,0,0,0"));
    ASSERT_EQ(p.engine().Build(0), 1);
    ASSERT_FALSE(p.processes.empty());
    // The assembler receives the source as an absolute path under Z:\w, unlike the relative path
    // given to the compiler.
    EXPECT_EQ(p.processes[0], kSdas + " " + preview + " \"Z:\\w\\boot.asm\"");
  }
}

TEST(PageRoundTrip, LinkerPage) {
  // Placement fields are typed in decimal or hex and stored as four-digit hex: "0" becomes 0x0000,
  // "4096" becomes 0x1000 and "0x80" becomes 0x0080.
  BuildProject p;
  p.AddFile(p.t.files, ".\\main.c");
  CPravexDlg dlg(p.engine(), p.t.root.get(), "caption");
  ui::SheetDriver drive(dlg);
  ASSERT_TRUE(drive.SelectTab("连接"));
  drive.Click(CLinkPage::kUseTarget);  // frees the four placement fields
  drive.Click(CLinkPage::kNoStandardLibrary);
  drive.TypeChars(CLinkPage::kWarnings, "85 126");
  const struct {
    int id;
    const char* text;
  } fields[] = {{CLinkPage::kXramStart, "0"},        {CLinkPage::kXramLength, "4096"},
                {CLinkPage::kIramLength, "0x80"},    {CLinkPage::kXstackStart, "0x100"},
                {CLinkPage::kStackStart, "0x60"},    {CLinkPage::kCodeStart, "0"},
                {CLinkPage::kCodeLength, "0x2000"},  {CLinkPage::kDataStart, "0x30"},
                {CLinkPage::kDataLength, "0x20"},    {CLinkPage::kCodeSegment, "CSEG"},
                {CLinkPage::kConstSegment, "CONST"}, {CLinkPage::kMisc, "--no-pack-iram"}};
  for (const auto& f : fields) drive.TypeChars(f.id, f.text);
  AddThroughPathList(drive, "lib");
  drive.Click(CLinkPage::kLibraryFoldersButton);
  drive.TypeChars(CLinkPage::kLibraryFiles, "m.lib");
  std::string preview = drive.Text(CLinkPage::kPreview);
  ASSERT_TRUE(drive.PressOk());
  // UseDef reads 0 after kUseTarget was clicked, and Lib reads 1 after kNoStandardLibrary; the
  // warnings text is stored as DWarm.
  EXPECT_EQ(Attributes(p.Section("SDCC_Linker")),
            "UseDef=0|Lib=1|DWarm=85 126|Ram=0x0000,0x1000,0x0080|Xstack=0x0100,0x0060|"
            "Data=0x0030,0x0020|Code=0x0000,0x2000|Seg=CSEG,CONST|Path=lib|Misc=--no-pack-iram|"
            "LibFile=m.lib");
  ASSERT_EQ(p.engine().Build(0), 1);
  ASSERT_FALSE(p.commands.empty());
  // Linking is the last command, after the compile of main.c.
  const std::string& link = p.commands.back();
  // Only the head is compared: the tool, the hex output named after the project, then the preview.
  // What follows it is left to the build.
  const std::string head = kSdcc + " -o \"Z:\\w\\Debug\\demo.hex\"" + preview;
  EXPECT_EQ(link.substr(0, head.size()), head) << link;
}

}  // namespace
