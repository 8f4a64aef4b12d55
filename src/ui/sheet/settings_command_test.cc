// `pravex settings` end to end: the real command, plug-in and host libraries of the build
// tree, on a project made in a temporary folder. Without a terminal the sheet is listed and
// closed as cancelled; what building it created is saved.
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

// Each test gets a fresh scratch folder with demo.prj holding main.c at the top and boot.asm in
// the group drivers, made by the command itself, so every test starts from what its own new and
// add wrote.
class SettingsCommand : public ::testing::Test {
 protected:
  // A failed ASSERT or GTEST_SKIP here ends SetUp, and the test body does not run.
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    pravex_ = test_support::PravexCommand();
    // Without an executable command the tests are skipped rather than failed.
    if (::access(pravex_.c_str(), X_OK) != 0) GTEST_SKIP() << "no pravex command built";
    scratch_.Write("main.c", "void main(void) {}\n");
    scratch_.Write("boot.asm", "\n");
    // Each setup step must exit with 0; a failing step stops the test before its body.
    ASSERT_EQ(Run("new demo.prj"), 0);
    ASSERT_EQ(Run("add demo.prj main.c"), 0);
    ASSERT_EQ(Run("add demo.prj --group drivers boot.asm"), 0);
  }

  // Arguments are words of the tests separated by blanks; standard input is not a terminal.
  int Run(const std::string& arguments) {
    // Splitting on blanks means no single argument can hold a blank; tests that need such values
    // use RunArgs of ScriptedSettings.
    std::istringstream words(arguments);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    // folder_ is passed along so that relative names such as demo.prj and main.c refer to the
    // scratch folder.
    test_support::RunResult run = test_support::RunProgram(pravex_, args, folder_);
    // Each run overwrites out_ and err_, so checks only ever see the latest run.
    out_ = run.out;
    err_ = run.err;
    return run.exit_code;
  }
  std::string Read(const std::string& name) const { return scratch_.Read(name); }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  // A char8_t literal does not convert to std::string; the cast reads the same UTF-8 bytes as
  // char.
  static std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

  // scratch_ must stay declared before folder_, because folder_ is initialised from it in
  // declaration order.
  test_support::TestFolder scratch_{"pravex-settings"};
  std::string folder_ = scratch_.posix();
  std::string pravex_, out_, err_;
};

TEST_F(SettingsCommand, ProjectSheetIsListedAndTheProjectLeftAlone) {
  std::string before = Read("demo.prj");
  ASSERT_EQ(Run("settings demo.prj"), 0) << err_;
  // rfind with position 0 only looks for a match at the start, so this checks that the listing
  // begins with the title and tab lines.
  EXPECT_EQ(out_.rfind(Utf8(u8"SDCC for 8051 目标工程配置\"Debug\"\n"
                            u8"tabs: 选择CPU | [目标设备] | 输出 | 列表 | 用户 | C/C++ | ASM | "
                            u8"连接 | 调试\n"),
                       0),
            0u)
      << out_;
  EXPECT_TRUE(Contains(out_, Utf8(u8"  时钟频率(MHz): \"12.000000\"\n"))) << out_;
  EXPECT_TRUE(Contains(out_, Utf8(u8"<默认值>\n")));
  // Listing alone must not rewrite the project; the file is compared byte for byte.
  EXPECT_EQ(Read("demo.prj"), before);
}

TEST_F(SettingsCommand, FileAndGroupSheetsCreateTheirSectionsAndLocalConfigure) {
  ASSERT_EQ(Run("settings demo.prj --file main.c"), 0) << err_;
  EXPECT_EQ(out_.rfind(Utf8(u8"SDCC for 8051 目标文件配置\".\\main.c\"\ntabs: [属性] | C/C++\n"), 0),
            0u)
      << out_;
  // The sheet was closed as cancelled, yet the saved file has the file's sections: building the
  // sheet saved them.
  std::string saved = Read("demo.prj");
  EXPECT_TRUE(Contains(saved, "LocalConfigure=\"0\"")) << saved;
  EXPECT_TRUE(Contains(saved, "Opt=\"4,2,2,2,2,2,2,2\"")) << saved;

  ASSERT_EQ(Run("settings demo.prj --group drivers"), 0) << err_;
  EXPECT_EQ(out_.rfind(Utf8(u8"SDCC for 8051 目标文件组配置\"drivers\"\ntabs: [属性] | C/C++ | ASM\n"),
                       0),
            0u)
      << out_;
  // The second run adds the group's section to the project that the first run already changed.
  EXPECT_TRUE(Contains(Read("demo.prj"), "Language=\"2,2,2,2\""));
}

TEST_F(SettingsCommand, UnknownGroupOrFileIsRefused) {
  std::string before = Read("demo.prj");
  // Each refusal must exit non-zero, and naming both a file and a group is refused too.
  EXPECT_NE(Run("settings demo.prj --group nope"), 0);
  EXPECT_TRUE(Contains(err_, "nope")) << err_;
  EXPECT_NE(Run("settings demo.prj --file other.c"), 0);
  EXPECT_NE(Run("settings demo.prj --file main.c --group drivers"), 0);
  EXPECT_EQ(Read("demo.prj"), before);
}

}  // namespace

namespace {

// The project of the fixture, with actions; for readability the tests write them as words.
class ScriptedSettings : public SettingsCommand {
 protected:
  // The arguments go to the program as given, so one argument can hold blanks or several '='
  // signs.
  int RunArgs(const std::vector<std::string>& args) {
    test_support::RunResult run = test_support::RunProgram(pravex_, args, folder_);
    out_ = run.out;
    err_ = run.err;
    return run.exit_code;
  }
  // The text from "<name " up to but not including the next '>', or "" when there is no such
  // section; with no '>' after it, find gives npos and the rest of the text is returned.
  std::string Section(const std::string& saved, const std::string& name) const {
    size_t at = saved.find("<" + name + " ");
    return at == std::string::npos ? "" : saved.substr(at, saved.find('>', at) - at);
  }
};

TEST_F(ScriptedSettings, ActionsChangeTheProjectOnlyWhenOkOrApplyIsPressed) {
  std::string before = Read("demo.prj");
  const std::vector<std::string> change = {"settings", "demo.prj", "--tab", "C/C++",
                                           "--type", Utf8(u8"定义=FAST"), "--choose",
                                           Utf8(u8"优化重点=最短执行时间")};
  // Without --ok the listing shows the typed value but the project stays byte for byte as it was.
  ASSERT_EQ(RunArgs(change), 0) << err_;
  EXPECT_TRUE(Contains(out_, Utf8(u8"  定义 \"FAST\"\n"))) << out_;
  EXPECT_EQ(Read("demo.prj"), before);

  // The same actions followed by --ok are saved.
  std::vector<std::string> with_ok = change;
  with_ok.push_back("--ok");
  ASSERT_EQ(RunArgs(with_ok), 0) << err_;
  std::string c_param = Section(Read("demo.prj"), "SDCC_CParam");
  EXPECT_TRUE(Contains(c_param, "Def=\"FAST\"")) << c_param;
  // The chosen optimisation shows as the first number of Opt.
  EXPECT_TRUE(Contains(c_param, "Opt=\"1,")) << c_param;
  // The listing after the actions shows the preview of what the build will pass.
  EXPECT_TRUE(Contains(out_, " -DFAST ")) << out_;
  EXPECT_TRUE(Contains(out_, "--opt-code-speed")) << out_;
}

TEST_F(ScriptedSettings, WhatCannotBeDoneIsOneLineAndLeavesTheProjectAlone) {
  std::string before = Read("demo.prj");
  // Each case pairs a script with a part of the one error line it must produce.
  const struct {
    std::vector<std::string> actions;
    std::string reason;
  } cases[] = {
      {{"--tab", "Nope"}, "there is no tab \"Nope\""},
      {{"--tab", "C/C++", "--type", "1234=x"}, "there is no control 1234"},
      {{"--tab", "C/C++", "--click", Utf8(u8"没有")}, "there is no control labelled"},
      {{"--tab", "C/C++", "--type", Utf8(u8"取消定义=X")}, "is disabled"},
      {{"--tab", "C/C++", "--choose", "1025=zzz"}, "has no item \"zzz\""},
      {{"--tab", "C/C++", "--key", "1095=Tab"}, "unknown key"},
      {{"--tab", "C/C++", "--type", "1095"}, "needs CONTROL=TEXT"},
      {{"--tab", Utf8(u8"连接"), "--click", Utf8(u8"…")}, "names several controls"},
      {{"--tab", "C/C++", "--click", "1108", "--ok", "--click", "1108"}, "is still open"},
      {{"--ok", "--tab", "C/C++"}, "after the sheet was closed"},
      {{"--answer", "yes"}, "was not asked for"},
      {{"--type", "--ok"}, "needs a value"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"settings", "demo.prj"};
    args.insert(args.end(), c.actions.begin(), c.actions.end());
    // OK at the end unless the case presses it itself: a stopped script saves nothing.
    if (std::find(args.begin(), args.end(), "--ok") == args.end()) args.push_back("--ok");
    EXPECT_NE(RunArgs(args), 0) << c.reason;
    EXPECT_TRUE(Contains(err_, c.reason)) << err_;
    // Exactly one newline means the refusal is reported as a single line.
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
    // A script stopped by an error saves nothing, even with --ok at its end.
    EXPECT_EQ(Read("demo.prj"), before) << c.reason;
  }
}

TEST_F(ScriptedSettings, PathListDialogIsWorkedAndItsBrowserAnswered) {
  // The first --ok closes the path list dialog and the second the sheet; the browser's question is
  // answered with lib/x through --answer.
  ASSERT_EQ(RunArgs({"settings", "demo.prj", "--tab", "ASM", "--click", "1110", "--click", "New",
                     "--type", "1109=inc", "--key", "1109=Return", "--click", "New",
                     "--answer", "lib/x", "--click", "...", "--ok", "--ok"}),
            0)
      << err_;
  // The entries are joined by '|', and the browsed path is stored relative, with backslashes.
  EXPECT_TRUE(Contains(Section(Read("demo.prj"), "SDCC_AsmParam"), "Inc=\"inc|.\\lib\\x\""))
      << Read("demo.prj");
  // Cancel takes back what was done in the dialog.
  ASSERT_EQ(RunArgs({"settings", "demo.prj", "--tab", "ASM", "--click", "1110", "--choose",
                     "1109=inc", "--key", "1109=Delete", "--cancel", "--ok"}),
            0)
      << err_;
  // The delete inside the dialog was cancelled, so the sheet's OK saved the list unchanged.
  EXPECT_TRUE(Contains(Section(Read("demo.prj"), "SDCC_AsmParam"), "Inc=\"inc|.\\lib\\x\""));
}

TEST_F(ScriptedSettings, RefusedApplyKeepsTheSheetOpenForTheCorrection) {
  std::string before = Read("demo.prj");
  const std::vector<std::string> refused = {"settings", "demo.prj", "--type", "1012=0x100",
                                            "--ok"};
  // An apply that the page refuses exits non-zero with the page's message and the word refused,
  // and nothing is saved.
  EXPECT_NE(RunArgs(refused), 0);
  EXPECT_TRUE(Contains(err_, Utf8(u8"提示: 开始地址不能为空！\n"))) << err_;
  EXPECT_TRUE(Contains(err_, "refused")) << err_;
  EXPECT_EQ(Read("demo.prj"), before);

  std::vector<std::string> corrected = refused;
  // Actions after the refused OK still run, because the sheet stayed open; the second OK then
  // succeeds.
  for (const char* more : {"--type", "1011=0", "--ok"}) corrected.push_back(more);
  ASSERT_EQ(RunArgs(corrected), 0) << err_;
  // Both fields were left (for the next field, for OK): they are stored normalised.
  EXPECT_TRUE(Contains(Read("demo.prj"), "CodeSTR=\"0x0000,0x0100#-1,-1#-1,-1\""))
      << Read("demo.prj");
}

}  // namespace
