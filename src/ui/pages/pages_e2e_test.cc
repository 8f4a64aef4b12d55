// The output, properties and user pages worked through `pravex settings ... --ok`, and the
// next build with the real SDCC tools following what they stored. Works on a copy of the
// blink example.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

using test_support::Contains;
using test_support::Utf8;

// gtest builds a new fixture for each test, so every test gets its own example copy and no stored
// setting carries over.
class PagesE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp stops the test before its body runs.
    ASSERT_TRUE(example_.ok());
  }
  test_support::RunResult Pravex(const std::vector<std::string>& args) {
    return example_.Pravex(args);
  }
  std::string Read(const std::string& name) const { return scratch_.Read(name); }

  test_support::ExampleCopy example_{"single", "pravex-pages-e2e"};
  // Bound to example_'s folder; it is declared after example_, so example_ is already built when
  // it binds.
  test_support::TestFolder& scratch_ = example_.folder();
};

TEST_F(PagesE2e, LibraryChosenOnTheOutputPageBuildsALib) {
  test_support::RunResult changed =
      Pravex({"settings", "blink.prj", "--tab", Utf8(u8"输出"), "--click", "1069", "--ok"});
  ASSERT_EQ(changed.exit_code, 0) << changed.err;
  // The choice is checked in the project file itself, since the build below follows only what was
  // stored.
  EXPECT_TRUE(Contains(Read("blink.prj"), "OutType=\"1\"")) << Read("blink.prj");

  test_support::RunResult built = Pravex({"build", "blink.prj"});
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  EXPECT_TRUE(Contains(built.out, "blink.lib created - 0 error(s)")) << built.out;
  EXPECT_TRUE(scratch_.Exists("Debug/blink.lib"));
  // A library appears in Debug and no hex file does, so the build followed the stored output type.
  EXPECT_FALSE(scratch_.Exists("Debug/blink.hex"));
}

TEST_F(PagesE2e, FileUntickedOnItsPageIsLeftOutOfTheNextLinkAndTickedComesBack) {
  scratch_.Write("extra.c", "int extra_twice(int x) { return 2 * x; }\n");
  ASSERT_EQ(Pravex({"add", "blink.prj", "extra.c"}).exit_code, 0);
  test_support::RunResult first = Pravex({"build", "blink.prj"});
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  // With extra.c added, the link list holds extra.rel, so its later absence can only come from the
  // untick.
  EXPECT_TRUE(Contains(Read("Debug/blink.lk"), "extra.rel")) << Read("Debug/blink.lk");
  const std::string include_box = Utf8(u8"创建目标（工程）时包含");

  // The box starts undetermined (as the enclosing level); one click clears it.
  test_support::RunResult excluded =
      Pravex({"settings", "blink.prj", "--file", "extra.c", "--click", include_box, "--ok"});
  ASSERT_EQ(excluded.exit_code, 0) << excluded.err;
  EXPECT_TRUE(Contains(Read("blink.prj"), "IncBld=\"0\"")) << Read("blink.prj");
  test_support::RunResult without = Pravex({"build", "blink.prj"});
  ASSERT_EQ(without.exit_code, 0) << without.out << without.err;
  EXPECT_TRUE(Contains(without.out, "blink.hex created - 0 error(s)")) << without.out;
  // blink.rel is still listed, which shows the link ran with the remaining files.
  EXPECT_TRUE(Contains(Read("Debug/blink.lk"), "blink.rel"));
  EXPECT_FALSE(Contains(Read("Debug/blink.lk"), "extra.rel")) << Read("Debug/blink.lk");

  // The next click ticks it: the next build links it in again.
  test_support::RunResult included =
      Pravex({"settings", "blink.prj", "--file", "extra.c", "--click", include_box, "--ok"});
  ASSERT_EQ(included.exit_code, 0) << included.err;
  // The second click on the same box stores 1.
  EXPECT_TRUE(Contains(Read("blink.prj"), "IncBld=\"1\"")) << Read("blink.prj");
  test_support::RunResult with = Pravex({"build", "blink.prj"});
  ASSERT_EQ(with.exit_code, 0) << with.out << with.err;
  EXPECT_TRUE(Contains(Read("Debug/blink.lk"), "extra.rel")) << Read("Debug/blink.lk");
}

TEST_F(PagesE2e, BeforeBuildProgramsSetOnTheUserPageRunAtTheNextBuild) {
  // Started directly, without a shell, like any user program.
  for (const char* name : {"first.sh", "second.sh"}) {
    // Each script prints only its own name and "ran", so the build output shows which ran and in
    // what order.
    scratch_.Write(name, std::string("#!/bin/sh\necho ") + name + " ran\n");
    // Without a shell, the file needs its execute bits; a failing chmod stops the test.
    ASSERT_EQ(::chmod(scratch_.Path(name).c_str(), 0755), 0);
  }
  // Win() gives the path forms that the stored key and the build log are compared with.
  std::string first = scratch_.Win("first.sh"), second = scratch_.Win("second.sh");

  // Before-build #1: its box, then its browse button answered with the script; #2 only
  // ticked.
  test_support::RunResult chosen =
      Pravex({"settings", "blink.prj", "--tab", Utf8(u8"用户"), "--click", "1015", "--answer",
              "first.sh", "--click", "1029", "--click", "1030", "--ok"});
  ASSERT_EQ(chosen.exit_code, 0) << chosen.err;
  // "<" is stored as &lt; because the project file escapes it inside an attribute. #1 is ticked
  // with the first script, and #2 is ticked with an empty command.
  EXPECT_TRUE(Contains(Read("blink.prj"), "BfB=\"1,&lt;" + first + ">#1,&lt;>\""))
      << Read("blink.prj");
  // A command typed and nothing else is kept too.
  test_support::RunResult typed = Pravex(
      {"settings", "blink.prj", "--tab", Utf8(u8"用户"), "--type", "1031=" + second, "--ok"});
  // There was no click, only typing: the edit's change notification marks the user page changed,
  // so OK stores the command.
  ASSERT_EQ(typed.exit_code, 0) << typed.err;

  test_support::RunResult built = Pravex({"build", "blink.prj"});
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  size_t banner = built.out.find("--------------------Configuration:");
  size_t ran_first = built.out.find("first.sh ran");
  size_t ran_second = built.out.find("second.sh ran");
  EXPECT_TRUE(Contains(built.out, "User Command #1:" + first)) << built.out;
  EXPECT_TRUE(Contains(built.out, "User Command #2:" + second)) << built.out;
  // Both outputs must be found before their positions are compared.
  ASSERT_NE(ran_first, std::string::npos) << built.out;
  ASSERT_NE(ran_second, std::string::npos) << built.out;
  EXPECT_LT(ran_first, ran_second);
  // Both scripts ran before the configuration banner, so they ran before building began.
  EXPECT_LT(ran_second, banner) << built.out;
  EXPECT_TRUE(Contains(built.out, "blink.hex created - 0 error(s)")) << built.out;
}

}  // namespace
