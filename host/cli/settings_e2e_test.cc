// Settings changed with `pravex settings ... --ok` reach the real compiler: the blink example
// with a probe file gets a define and another optimisation goal, and the objects show both.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

using test_support::Contains;
using test_support::Utf8;

class SettingsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(example_.ok());
    // The probe's object says whether FAST_BLINK was defined, and its second parameter lands
    // in the overlay area only when overlaying is allowed.
    scratch_.Write("probe.c",
                   "#ifdef FAST_BLINK\nunsigned char fast_blink_on;\n#endif\n"
                   "unsigned char probe(unsigned char a, unsigned char b) { return a * b + a; }\n");
    ASSERT_EQ(Pravex({"add", "blink.prj", "probe.c"}).exit_code, 0);
  }
  test_support::RunResult Pravex(const std::vector<std::string>& args) {
    return example_.Pravex(args);
  }

  test_support::ExampleCopy example_{"single", "pravex-settings-e2e"};
  test_support::TestFolder& scratch_ = example_.folder();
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
