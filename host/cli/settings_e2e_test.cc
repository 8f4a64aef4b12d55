// Settings changed with `pravex settings ... --ok` reach the real compiler: the blink example
// with a probe file gets a define and another optimisation goal, and the objects show both.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;

// Arguments are typed in the terminal's encoding, UTF-8 here; plain literals would be GBK.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class SettingsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("PRAVEX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(folder_.empty());
    fs::copy(fs::path(source) / "examples" / "single", folder_, fs::copy_options::recursive);
    // The probe's object says whether FAST_BLINK was defined, and its second parameter lands
    // in the overlay area only when overlaying is allowed.
    scratch_.Write("probe.c",
                   "#ifdef FAST_BLINK\nunsigned char fast_blink_on;\n#endif\n"
                   "unsigned char probe(unsigned char a, unsigned char b) { return a * b + a; }\n");
    ASSERT_EQ(Pravex({"add", "blink.prj", "probe.c"}).exit_code, 0);
  }
  test_support::RunResult Pravex(const std::vector<std::string>& args) {
    return test_support::RunProgram(test_support::PravexCommand(), args, folder_);
  }

  test_support::TestFolder scratch_{"pravex-settings-e2e"};
  std::string folder_ = scratch_.posix();
};

TEST_F(SettingsE2e, DefineAndOptimisationGoalReachTheCompiler) {
  test_support::RunResult before = Pravex({"build", "blink.prj"});
  ASSERT_EQ(before.exit_code, 0) << before.out << before.err;
  std::string object = scratch_.Read("Debug/probe.rel");
  EXPECT_FALSE(Contains(object, "_fast_blink_on"));
  EXPECT_FALSE(Contains(object, "A OSEG size 1"));  // the debug goal forbids overlaying

  // The goal "smallest code" enables the optimisation switches; overlaying is then allowed.
  test_support::RunResult changed = Pravex(
      {"settings", "blink.prj", "--tab", "C/C++", "--type", Utf8(u8"定义=FAST_BLINK"), "--choose",
       Utf8(u8"优化重点=最小代码长度"), "--click", Utf8(u8"禁止覆盖任何参数和本地变量优化"), "--ok"});
  ASSERT_EQ(changed.exit_code, 0) << changed.err;
  EXPECT_TRUE(Contains(changed.out, " -DFAST_BLINK ")) << changed.out;
  EXPECT_TRUE(Contains(changed.out, "--opt-code-size")) << changed.out;
  EXPECT_FALSE(Contains(changed.out, "--nooverlay")) << changed.out;

  // The page marked the configuration for a rebuild: both files are compiled again.
  test_support::RunResult after = Pravex({"build", "blink.prj"});
  ASSERT_EQ(after.exit_code, 0) << after.out << after.err;
  EXPECT_TRUE(Contains(after.out, "Compiling blink.c...")) << after.out;
  EXPECT_TRUE(Contains(after.out, "blink.hex created - 0 error(s)")) << after.out;
  object = scratch_.Read("Debug/probe.rel");
  EXPECT_TRUE(Contains(object, "S _fast_blink_on Def")) << object;
  EXPECT_TRUE(Contains(object, "A OSEG size 1")) << object;
}

}  // namespace
