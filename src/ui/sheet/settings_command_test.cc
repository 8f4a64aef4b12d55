// `pravex settings` end to end: the real command, plug-in and host libraries of the build
// tree, on a project made in a temporary folder. Without a terminal the sheet is listed and
// closed as cancelled; what building it created is saved.
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

class SettingsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    pravex_ = test_support::PravexCommand();
    if (::access(pravex_.c_str(), X_OK) != 0) GTEST_SKIP() << "no pravex command built";
    scratch_.Write("main.c", "void main(void) {}\n");
    scratch_.Write("boot.asm", "\n");
    ASSERT_EQ(Run("new demo.prj"), 0);
    ASSERT_EQ(Run("add demo.prj main.c"), 0);
    ASSERT_EQ(Run("add demo.prj --group drivers boot.asm"), 0);
  }

  // Arguments are words of the tests separated by blanks; standard input is not a terminal.
  int Run(const std::string& arguments) {
    std::istringstream words(arguments);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    test_support::RunResult run = test_support::RunProgram(pravex_, args, folder_);
    out_ = run.out;
    err_ = run.err;
    return run.exit_code;
  }
  std::string Read(const std::string& name) const { return scratch_.Read(name); }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  static std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

  test_support::TestFolder scratch_{"pravex-settings"};
  std::string folder_ = scratch_.posix();
  std::string pravex_, out_, err_;
};

TEST_F(SettingsCommand, ProjectSheetIsListedAndTheProjectLeftAlone) {
  std::string before = Read("demo.prj");
  ASSERT_EQ(Run("settings demo.prj"), 0) << err_;
  EXPECT_EQ(out_.rfind(Utf8(u8"SDCC for 8051 目标工程配置\"Debug\"\n"
                            u8"tabs: 选择CPU | [目标设备] | 输出 | 列表 | 用户 | C/C++ | ASM | "
                            u8"连接 | 调试\n"),
                       0),
            0u)
      << out_;
  EXPECT_TRUE(Contains(out_, Utf8(u8"  时钟频率(MHz): \"12.000000\"\n"))) << out_;
  EXPECT_TRUE(Contains(out_, Utf8(u8"<默认值>\n")));
  EXPECT_EQ(Read("demo.prj"), before);
}

TEST_F(SettingsCommand, FileAndGroupSheetsCreateTheirSectionsAndLocalConfigure) {
  ASSERT_EQ(Run("settings demo.prj --file main.c"), 0) << err_;
  EXPECT_EQ(out_.rfind(Utf8(u8"SDCC for 8051 目标文件配置\".\\main.c\"\ntabs: [属性] | C/C++\n"), 0),
            0u)
      << out_;
  std::string saved = Read("demo.prj");
  EXPECT_TRUE(Contains(saved, "LocalConfigure=\"0\"")) << saved;
  EXPECT_TRUE(Contains(saved, "Opt=\"4,2,2,2,2,2,2,2\"")) << saved;

  ASSERT_EQ(Run("settings demo.prj --group drivers"), 0) << err_;
  EXPECT_EQ(out_.rfind(Utf8(u8"SDCC for 8051 目标文件组配置\"drivers\"\ntabs: [属性] | C/C++ | ASM\n"),
                       0),
            0u)
      << out_;
  EXPECT_TRUE(Contains(Read("demo.prj"), "Language=\"2,2,2,2\""));
}

TEST_F(SettingsCommand, UnknownGroupOrFileIsRefused) {
  std::string before = Read("demo.prj");
  EXPECT_NE(Run("settings demo.prj --group nope"), 0);
  EXPECT_TRUE(Contains(err_, "nope")) << err_;
  EXPECT_NE(Run("settings demo.prj --file other.c"), 0);
  EXPECT_NE(Run("settings demo.prj --file main.c --group drivers"), 0);
  EXPECT_EQ(Read("demo.prj"), before);
}

}  // namespace
