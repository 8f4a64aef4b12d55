#include "os/process.h"

#include <time.h>

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "os/paths.h"
#include "testing/test_support.h"

namespace os {
namespace {

using test_support::TestFolder;

using Args = std::vector<std::string>;

TEST(SplitCommandLineTest, FollowsWindowsRules) {
  struct Case {
    const char* line;
    Args args;
  };
  const Case kCases[] = {
      {"", {}},
      {"   ", {}},
      {"prog a  b\tc", {"prog", "a", "b", "c"}},
      {"  prog a", {"prog", "a"}},
      {"\"Z:\\t x\\bin\\sdcc.exe\" -c", {"Z:\\t x\\bin\\sdcc.exe", "-c"}},
      // The program name takes no escapes: a backslash before its closing quote stays.
      {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p -I\"Z:\\usr\\inc\"", {"p", "-IZ:\\usr\\inc"}},
      {"p \"\" x", {"p", "", "x"}},
      {"p a\\\\b", {"p", "a\\\\b"}},            // backslashes not before a quote stay
      {"p a\\\"b", {"p", "a\"b"}},               // odd count: literal quote
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},       // even count: half, then the quote delimits
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},         // three: one backslash and a literal quote
      {"p \"Debug\\\\\"", {"p", "Debug\\"}},     // a folder with its trailing backslash
      {"p \"a\"\"b c\"", {"p", "a\"b", "c"}},    // a quote pair inside quotes ends the quoted part
      {"p \"\"\"x\"", {"p", "\"x"}},
      {"p tail\\", {"p", "tail\\"}},
      {"p \"open quote", {"p", "open quote"}},
      // In GBK "乗" ends in the byte of "\\": it does not escape the quote after it.
      {"p \"Z:\\p\\乗\" x", {"p", "Z:\\p\\乗", "x"}},
  };
  for (const Case& c : kCases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

#ifdef _WIN32
// Windows runs the command line as the plug-in built it: the words are the split ones.
TEST(MapCommandLineTest, LeavesWindowsPathsAsTheyAre) {
  const char* line = "\"Z:\\opt\\sdcc.exe\" -I\"C:\\Keil\\inc\" -o \".\\Debug\\\\\" src\\a.c";
  EXPECT_EQ(MapCommandLine(line, "C:\\p"),
            (Args{"Z:\\opt\\sdcc.exe", "-IC:\\Keil\\inc", "-o", ".\\Debug\\", "src\\a.c"}));
}

// The system's command interpreter stands in for the POSIX tools of the tests below.
TEST(RunProcessTest, CapturesOutputAndExitCodeInTheWorkingFolder) {
  TestFolder dir;
  dir.Write("sub/a.txt", "contents A");
  ProcessResult both = RunProcess("cmd /c \"echo out& exit 3\"", "");
  EXPECT_TRUE(both.started);
  EXPECT_EQ(both.exit_code, 3);
  EXPECT_EQ(both.output, "out\r\n");
  ProcessResult relative = RunProcess("cmd /c type sub\\a.txt", dir.Win());
  EXPECT_EQ(relative.output, "contents A");

  ProcessResult missing = RunProcess("Z:\\no\\such\\tool.exe -x", "");
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(RunProcess("", "").started);
  EXPECT_FALSE(RunProcess("cmd /c exit 0", dir.Win("missing")).started);
}

// ping waits a second between its echoes: a program that runs for a while.
TEST(RunProcessTest, NeverWaitsLongerThanTheLimitOrPastACancel) {
  const char* slow = "cmd /c \"ping -n 30 127.0.0.1 > nul\"";
  time_t started = ::time(nullptr);
  ProcessResult limited = RunProcess(slow, "", 0.5);
  EXPECT_TRUE(limited.started);
  EXPECT_TRUE(limited.timed_out);
  EXPECT_NE(limited.exit_code, 0);

  std::thread canceller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    CancelProcesses();
  });
  ProcessResult cancelled = RunProcess(slow, "");
  canceller.join();
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(RunProcess("cmd /c exit 0", "").started);  // nothing new starts until reset
  ResetCancel();
  EXPECT_TRUE(RunProcess("cmd /c exit 0", "").started);
  EXPECT_LT(::time(nullptr) - started, 15);
}
#else
TEST(MapCommandLineTest, MapsWindowsPathsInArguments) {
  TestFolder dir;
  dir.Write("main.c", "");
  std::filesystem::create_directories(dir.posix() + "/src");
  std::filesystem::create_directories(dir.posix() + "/bin");
  dir.Write("bin/tool", "");
  std::filesystem::create_directories(dir.posix() + reinterpret_cast<const char*>(u8"/乗"));
  const std::string d = dir.posix();
  struct Case {
    std::string line;
    Args args;
  };
  const Case kCases[] = {
      {"\"Z:\\opt\\none\\sdcc.exe\" -c \"src\\main.c\"", {"/opt/none/sdcc.exe", "-c", "src/main.c"}},
      {"tool -I\"Z:\\usr\\share\\sdcc\\include\" -LZ:\\x\\lib --out=src\\o.rel",
       {"tool", "-I/usr/share/sdcc/include", "-L/x/lib", "--out=src/o.rel"}},
      {"tool \"C:\\Keil\\x.h\" -o \".\\Debug\\\\\" ..\\up.c", {"tool", "/mnt/c/Keil/x.h", "-o", "./Debug/", "../up.c"}},
      {"tool -Isrc\\inc a\\n 10\\2", {"tool", "-Isrc/inc", "a\\n", "10\\2"}},  // escapes stay
      {"bin\\tool.exe x", {"bin/tool", "x"}},  // exec resolves it in the working folder
      {"\"" + ToWindowsPath(d) + "\\bin\\tool.exe\"", {d + "/bin/tool"}},
      {"tool \"乗\\俓.c\"", {"tool", reinterpret_cast<const char*>(u8"乗/俓.c")}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MapCommandLine(c.line, dir.Win()), c.args) << c.line;
  }
}

TEST(RunProcessTest, CapturesOutputAndExitCode) {
  ProcessResult echo = RunProcess("echo hello \"two words\"", "");
  EXPECT_TRUE(echo.started);
  EXPECT_EQ(echo.exit_code, 0);
  EXPECT_EQ(echo.output, "hello two words\n");

  // stdout and stderr arrive together; the exit code comes back as the program set it.
  ProcessResult both = RunProcess("sh -c \"echo out; echo err 1>&2; exit 3\"", "");
  EXPECT_TRUE(both.started);
  EXPECT_EQ(both.exit_code, 3);
  EXPECT_EQ(both.output, "out\nerr\n");

  ProcessResult killed = RunProcess("sh -c \"kill -9 $$\"", "");
  EXPECT_NE(killed.exit_code, 0);

  ProcessResult missing = RunProcess("Z:\\no\\such\\tool.exe -x", "");
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(RunProcess("", "").started);
}

// Waiting ends with the program: a background child holding the output open, a program that
// runs past its limit or a cancelled run never keep the caller waiting, and a stopped
// program's whole group goes with it.
TEST(RunProcessTest, NeverWaitsLongerThanTheProgramOrItsLimit) {
  time_t started = ::time(nullptr);
  ProcessResult background = RunProcess("sh -c \"sleep 5 & echo done\"", "");
  EXPECT_EQ(background.output, "done\n");
  EXPECT_EQ(background.exit_code, 0);

  TestFolder dir;
  ProcessResult limited =
      RunProcess("sh -c \"(sleep 2; echo alive > late) & sleep 20\"", dir.Win(), 0.3);
  EXPECT_TRUE(limited.started);
  EXPECT_TRUE(limited.timed_out);
  EXPECT_NE(limited.exit_code, 0);

  std::thread canceller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CancelProcesses();
  });
  ProcessResult cancelled = RunProcess("sleep 20", "");
  canceller.join();
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(RunProcess("true", "").started);  // nothing new starts until reset
  ResetCancel();
  EXPECT_TRUE(RunProcess("true", "").started);
  EXPECT_LT(::time(nullptr) - started, 15);

  // The background child of the stopped program was stopped with it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_FALSE(dir.Exists("late"));
}

TEST(RunProcessTest, RunsInWorkingFolderWithMappedPaths) {
  TestFolder dir;
  std::filesystem::create_directories(dir.posix() + "/sub");
  dir.Write("sub/a.txt", "contents A");

  ProcessResult pwd = RunProcess("pwd", dir.Win());
  EXPECT_EQ(pwd.output, dir.posix() + "\n");
  ProcessResult absolute = RunProcess("cat \"" + dir.Win("sub\\a.txt") + "\"", "");
  EXPECT_EQ(absolute.output, "contents A");
  ProcessResult relative = RunProcess("cat sub\\a.txt", dir.Win());
  EXPECT_EQ(relative.output, "contents A");
  // Shell syntax is just text for the program: no shell ever runs.
  ProcessResult no_shell = RunProcess("echo $HOME;ls `id` > x", dir.Win());
  EXPECT_EQ(no_shell.output, "$HOME;ls `id` > x\n");
  EXPECT_FALSE(RunProcess("true", dir.Win("missing")).started);
}
#endif  // _WIN32

}  // namespace
}  // namespace os
