// The build engine with the real SDCC tools, driven through the pravex command and the host
// folder of the build tree, on copies of the example projects.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::string out;
};

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

class BuildE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("PRAVEX_BUILD_DIR");
    const char* source = std::getenv("PRAVEX_SOURCE_DIR");
    if (source == nullptr) source = PRAVEX_SOURCE_FALLBACK;
    ASSERT_TRUE(build != nullptr);
    pravex_ = test_support::PravexCommand();
    ASSERT_FALSE(scratch_.posix().empty());
    for (const char* example : {"uart", "mathlib"}) {
      fs::copy(fs::path(source) / "examples" / example, top_ / example,
               fs::copy_options::recursive);
    }
    // The library first: the UART project links it.
    lib_ = (top_ / "mathlib" / "mathlib.prj").string();
    Outcome library = Pravex({"build", lib_});
    ASSERT_EQ(library.exit_code, 0) << library.out;
    EXPECT_NE(library.out.find("mathlib.lib created - 0 error(s), 0 warning(s)"),
              std::string::npos) << library.out;
    EXPECT_EQ(library.out.find("======"), std::string::npos);  // no summary for a library
    EXPECT_TRUE(fs::exists(top_ / "mathlib/Debug/mathlib.lib"));
    prj_ = (top_ / "uart" / "uart.prj").string();
  }
  Outcome Pravex(std::vector<std::string> args, const std::string& folder = "") {
    return Run(pravex_, std::move(args), folder);
  }
  // Runs a program in a folder of the test, standard output and error together.
  Outcome Run(const std::string& program, std::vector<std::string> args,
              const std::string& folder = "") {
    test_support::RunResult result =
        test_support::RunProgram(program, args, (top_ / folder).string(), true);
    Outcome run;
    run.exit_code = result.exit_code;
    // Line ends as the output window shows them.
    for (char c : result.out) {
      if (c != '\r') run.out += c;
    }
    return run;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Replaces the first occurrence of `from` in a file.
  static void Edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = Read(path);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    Write(path, text.replace(at, from.size(), to));
  }
  // Makes one file newer than everything built so far: all files of the test move a minute
  // into the past (keeping the fractions of their times, which decide the order of files
  // written within one second), the file itself to now.
  void Touch(const fs::path& path) {
    for (const auto& entry : fs::recursive_directory_iterator(top_)) {
      struct stat status {};
      if (::stat(entry.path().c_str(), &status) != 0) continue;
      struct timespec times[2] = {status.st_atim, status.st_mtim};
      times[1].tv_sec -= 60;
      ::utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0) << path;
  }
  std::set<std::string> Files(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
  }

  test_support::TestFolder scratch_{"pravex-engine"};
  std::string pravex_;
  fs::path top_ = scratch_.posix();
  std::string lib_, prj_;
};

TEST_F(BuildE2e, BuildsThenBuildsOnlyWhatChanged) {
  Outcome first = Pravex({"build", prj_});
  ASSERT_EQ(first.exit_code, 0) << first.out;
  for (const char* text : {"build target SDCC-Debug ... ", "Compiling main.c...",
                           "Compiling format.c...", "Assembling .\\asm\\twice.asm...",
                           "Linking...", "uart.hex created - 0 error(s), 0 warning(s)",
                           "Stack starts"}) {
    EXPECT_NE(first.out.find(text), std::string::npos) << text << "\n" << first.out;
  }
  // The memory summary between its rules of 54 and 55 "=".
  EXPECT_NE(first.out.find(" " + std::string(54, '=') + "\n"), std::string::npos);
  EXPECT_NE(first.out.find(" " + std::string(55, '=') + "\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(top_ / "uart/Debug/uart.hex"));
  EXPECT_TRUE(fs::exists(top_ / "uart/Debug/uart.cdb"));

  Outcome second = Pravex({"build", prj_});
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(Count(second.out, "Compiling"), 0) << second.out;
  EXPECT_EQ(Count(second.out, "Assembling"), 0) << second.out;
  EXPECT_EQ(Count(second.out, "Linking"), 0) << second.out;

  Touch(top_ / "uart/inc/project.h");
  Outcome third = Pravex({"build", prj_});
  EXPECT_EQ(third.exit_code, 0);
  EXPECT_EQ(Count(third.out, "Compiling"), 2) << third.out;
  EXPECT_NE(third.out.find("Compiling main.c..."), std::string::npos);
  EXPECT_NE(third.out.find("Compiling format.c..."), std::string::npos);
  EXPECT_EQ(Count(third.out, "Assembling"), 0);
  EXPECT_EQ(Count(third.out, "Linking"), 1);

  // A header found through a folder outside the project is tracked too.
  Touch(top_ / "mathlib/mathlib.h");
  Outcome fourth = Pravex({"build", prj_});
  EXPECT_EQ(Count(fourth.out, "Compiling"), 1) << fourth.out;
  EXPECT_NE(fourth.out.find("Compiling main.c..."), std::string::npos);

  // A rebuilt library of the project relinks the program and compiles nothing.
  Touch(top_ / "mathlib/scale.c");
  ASSERT_EQ(Pravex({"build", lib_}).exit_code, 0);
  Outcome fifth = Pravex({"build", prj_});
  EXPECT_EQ(Count(fifth.out, "Compiling"), 0) << fifth.out;
  EXPECT_EQ(Count(fifth.out, "Linking"), 1) << fifth.out;
}

// An edit in the same instant as the build that made the object: the object may predate it.
TEST_F(BuildE2e, AnEditWithinTheSameSecondAsTheBuildRecompiles) {
  ASSERT_EQ(Pravex({"build", prj_}).exit_code, 0);
  fs::path format = top_ / "uart/util/format.c";
  struct stat object {};
  ASSERT_EQ(::stat((top_ / "uart/Debug/format.rel").c_str(), &object), 0);
  Write(format, Read(format) + "\n/* edited */\n");
  struct timespec times[2] = {object.st_mtim, object.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, format.c_str(), times, 0), 0);
  Outcome edited = Pravex({"build", prj_});
  EXPECT_EQ(edited.exit_code, 0) << edited.out;
  EXPECT_EQ(Count(edited.out, "Compiling"), 1) << edited.out;
  EXPECT_NE(edited.out.find("Compiling format.c..."), std::string::npos) << edited.out;
  EXPECT_EQ(Count(Pravex({"build", prj_}).out, "Compiling"), 0);
}

// The linker fails on these, with nothing but warnings and its exit status to say so.
TEST_F(BuildE2e, ALinkThatFailsIsAFailedBuildAndLeavesNoProgram) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    const char* message;
  };
  fs::path main_c = top_ / "uart/main.c", format = top_ / "uart/util/format.c";
  const std::string main_text = Read(main_c), format_text = Read(format);
  const Case kCases[] = {
      {"undefined function",
       [&] { Edit(main_c, "void main(void)\n{\n", "void missing(void);\nvoid main(void)\n{\n    missing();\n"); },
       "_missing"},
      {"defined twice",
       [&] {
         Write(main_c, main_text + "\nint twin(void) { return 1; }\n");
         Write(format, format_text + "\nint twin(void) { return 2; }\n");
       },
       "_twin"},
  };
  ASSERT_EQ(Pravex({"build", prj_}).exit_code, 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Write(main_c, main_text);
    Write(format, format_text);
    c.edit();
    Outcome failed = Pravex({"build", prj_});
    EXPECT_NE(failed.exit_code, 0) << failed.out;
    EXPECT_NE(failed.out.find(c.message), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("Target not created"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("created -"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("Stack starts"), std::string::npos) << failed.out;
    EXPECT_FALSE(fs::exists(top_ / "uart/Debug/uart.hex"));
    // Nothing of it passes for up to date: the next build links again and fails again.
    Outcome again = Pravex({"build", prj_});
    EXPECT_NE(again.exit_code, 0) << again.out;
    EXPECT_NE(again.out.find("Linking"), std::string::npos) << again.out;
  }
  Write(main_c, main_text);
  Write(format, format_text);
  Outcome fixed = Pravex({"build", prj_});
  EXPECT_EQ(fixed.exit_code, 0) << fixed.out;
  EXPECT_TRUE(fs::exists(top_ / "uart/Debug/uart.hex"));
}

// An option changed in the project file by hand changes the compile command: everything it
// touches is compiled again, and changing it back does the same.
TEST_F(BuildE2e, AChangedOptionRecompiles) {
  ASSERT_EQ(Pravex({"build", prj_}).exit_code, 0);
  Edit(prj_, "DSTType=\"0\"", "DSTType=\"2\"");
  Outcome large = Pravex({"build", prj_});
  EXPECT_EQ(Count(large.out, "Compiling"), 2) << large.out;
  EXPECT_NE(large.out.find("Linking"), std::string::npos) << large.out;
  Edit(prj_, "DSTType=\"2\"", "DSTType=\"0\"");
  Outcome small = Pravex({"build", prj_});
  EXPECT_EQ(small.exit_code, 0) << small.out;
  EXPECT_EQ(Count(small.out, "Compiling"), 2) << small.out;
  EXPECT_EQ(Count(Pravex({"build", prj_}).out, "Compiling"), 0);
}

// SIGTERM while a tool runs: the tool and what it started stop at once, and pravex ends
// without touching the project file.
TEST_F(BuildE2e, ASignalStopsTheToolsAndLeavesTheProjectAlone) {
  Edit(prj_, "BfB=\"0,&lt;>#0,&lt;>\"",
       "BfB=\"1,&lt;sh -c &quot;(sleep 3; touch late) &amp; touch begun; sleep 30&quot;>#0,&lt;>\"");
  const std::string project_text = Read(prj_);
  std::vector<std::string> words = {pravex_, "build", prj_};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, (top_ / "uart").c_str());
  posix_spawn_file_actions_addopen(&actions, 1, (top_ / "stdout.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (top_ / "stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, pravex_.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  for (int i = 0; i < 300 && !fs::exists(top_ / "uart/begun"); ++i) ::usleep(20000);
  ASSERT_TRUE(fs::exists(top_ / "uart/begun"));
  time_t signalled = ::time(nullptr);
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_LT(::time(nullptr) - signalled, 10);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_NE(Read(top_ / "stderr.txt").find("interrupted"), std::string::npos);
  EXPECT_EQ(Read(prj_), project_text);
  // The make library heard of it too: nothing was compiled after the signal.
  EXPECT_EQ(Read(top_ / "stdout.txt").find("Compiling"), std::string::npos) << Read(top_ / "stdout.txt");
  ::usleep(3500000);
  EXPECT_FALSE(fs::exists(top_ / "uart/late"));  // the tool's background child went too
}

TEST_F(BuildE2e, ProgramRunsInTheSimulator) {
  if (!fs::exists("/usr/bin/s51")) GTEST_SKIP() << "s51 (sdcc-ucsim) is not installed";
  ASSERT_EQ(Pravex({"build", prj_}).exit_code, 0);
  // The program stops the simulator through its interface at XRAM 0xFFFF when it is done.
  std::string uart = (top_ / "uart.txt").string();
  Outcome run = Run("/usr/bin/s51", {"-t", "8052", "-X", "11.0592M", "-I", "if=xram[0xffff]",
                                     "-S", "out=" + uart, "-G",
                                     (top_ / "uart/Debug/uart.hex").string()});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Read(uart), "Hello from Pravex\r\ntwice(21) = 42\r\nscale10(42) = 420\r\n");
}

TEST_F(BuildE2e, ErrorIsTranslatedAndStopsTheLinkUntilFixed) {
  fs::path format = top_ / "uart/util/format.c";
  std::string good = Read(format);
  Write(format, good + "\nint broken(void) { return undefined_name; }\n");
  Outcome failed = Pravex({"build", prj_, "--ide-output"});
  EXPECT_NE(failed.exit_code, 0);
  std::regex line(R"(z:\\tmp\\pravex-engine-[^\\]+\\uart\\util\\format\.c\(\d+\): error \d+: undefined identifier 'undefined_name')",
                  std::regex::icase);
  EXPECT_TRUE(std::regex_search(failed.out, line)) << failed.out;
  EXPECT_NE(failed.out.find("Target not created"), std::string::npos);
  EXPECT_EQ(failed.out.find("Linking"), std::string::npos);
  EXPECT_FALSE(fs::exists(top_ / "uart/Debug/uart.hex"));

  Write(format, good);
  Outcome fixed = Pravex({"build", prj_});
  EXPECT_EQ(fixed.exit_code, 0) << fixed.out;
  EXPECT_NE(fixed.out.find("uart.hex created - 0 error(s)"), std::string::npos) << fixed.out;
}

TEST_F(BuildE2e, CleanRemovesWhatTheBuildMadeAndRebuildMakesItAgain) {
  std::set<std::string> before = Files(top_ / "uart");
  ASSERT_EQ(Pravex({"build", prj_}).exit_code, 0);
  ASSERT_EQ(Pravex({"clean", prj_}).exit_code, 0);
  std::set<std::string> after = Files(top_ / "uart");
  // Only the folder the build created, and the log of the commands that made its files,
  // may stay.
  for (const std::string& name : after) {
    if (before.count(name) == 0 && name != "Debug/.pravex-commands") {
      EXPECT_EQ(name, "Debug");
    }
  }
  for (const char* gone : {"Debug/main.rel", "Debug/format.rel", "Debug/twice.rel",
                           "Debug/main.lst", "Debug/uart.hex"}) {
    EXPECT_FALSE(fs::exists(top_ / "uart" / gone)) << gone;
  }
  EXPECT_TRUE(fs::exists(top_ / "mathlib/Debug/mathlib.lib"));  // a project file, kept
  for (const std::string& name : before) EXPECT_TRUE(after.count(name)) << name;

  Outcome rebuild = Pravex({"build", "--rebuild", prj_});
  EXPECT_EQ(rebuild.exit_code, 0) << rebuild.out;
  EXPECT_EQ(Count(rebuild.out, "Compiling"), 2);
  EXPECT_EQ(Count(rebuild.out, "Assembling"), 1);
  EXPECT_TRUE(fs::exists(top_ / "uart/Debug/uart.hex"));
}

TEST_F(BuildE2e, CompilesOneFileOrSkipsItWhenUnchanged) {
  Outcome compiled = Pravex({"compile", prj_, "main.c"}, "uart");
  EXPECT_EQ(compiled.exit_code, 0) << compiled.out;
  EXPECT_NE(compiled.out.find("Compiling main.c..."), std::string::npos) << compiled.out;
  EXPECT_NE(compiled.out.find("Create main.rel - 0 error(s), 0 warning(s)"), std::string::npos);
  Outcome skipped = Pravex({"compile", prj_, "main.c"}, "uart");
  EXPECT_EQ(skipped.exit_code, 0);
  EXPECT_NE(skipped.out.find("compiling main.c...\nskipping ... (no relevant changes detected)\n"
                             "\nmain.rel - 0 error(s), 0 warning(s)"),
            std::string::npos)
      << skipped.out;
}

TEST_F(BuildE2e, RunsTheUserProgramsAroundTheBuild) {
  Edit(prj_, "BfB=\"0,&lt;>#0,&lt;>\"", "BfB=\"1,&lt;echo before-build>#0,&lt;>\"");
  Edit(prj_, "AfB=\"0,&lt;>#0,&lt;>\"", "AfB=\"0,&lt;>#1,&lt;echo after-build>\"");
  Outcome run = Pravex({"build", prj_});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  size_t before = run.out.find("User Command #1:echo before-build");
  size_t banner = run.out.find("--------------------Configuration:");
  size_t linked = run.out.find("uart.hex created");
  size_t after = run.out.find("User Command #2:echo after-build");
  ASSERT_NE(before, std::string::npos) << run.out;
  ASSERT_NE(after, std::string::npos) << run.out;
  EXPECT_LT(before, banner);
  EXPECT_LT(linked, after);
  EXPECT_NE(run.out.find("build\nbefore-build\n", before), std::string::npos) << run.out;
}

}  // namespace
