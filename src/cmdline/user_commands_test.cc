/*
 * Tests user commands through a SlotTableHost whose WriteOutput and RunProcess slots point at free
 * functions. Those functions record every call in the FakeHost the global `host` points to, which
 * SetUp sets and TearDown clears. Each test sets values in an "SDCC_User" node and checks what was
 * run and written. The cases cover malformed values, output and failure reporting, per-step keys,
 * command-line quoting, buffer limits and empty host slots.
 */
#include "cmdline/user_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "os/paths.h"
#include "testing/test_support.h"
#include "abi/interface.h"
#include "abi/xml_node.h"
#include "plugin/slot_table_host.h"

namespace {

// What the fake host saw; one test at a time uses it.
struct FakeHost {
  std::vector<std::string> written;
  std::vector<std::string> run;
  bool folder_was_null = true;
  int32_t size_seen = 0;
  int32_t succeed = 1;
  int32_t exit_code = 0;
  std::string output = "done\r\n";
  bool fill_whole_buffer = false;
};
// The fake functions are plain function pointers with no context, so they reach the fixture's
// state through this global.
FakeHost* host = nullptr;

void FakeWriteOutput(const char* text, int32_t /*zero*/) { host->written.push_back(text); }

int32_t FakeRunProcess(const char* command, const char* folder, char* buffer, int32_t size,
                       int32_t* length) {
  host->run.push_back(command);
  // It stays true only while every call passed a null folder.
  host->folder_was_null = host->folder_was_null && folder == nullptr;
  host->size_seen = size;
  if (host->fill_whole_buffer) {
    // Leaves no terminator at all, so the code under test must end the text itself.
    std::memset(buffer, 'x', static_cast<size_t>(size));
  } else {
    std::snprintf(buffer, static_cast<size_t>(size), "%s", host->output.c_str());
  }
  *length = host->succeed ? static_cast<int32_t>(host->output.size()) : host->exit_code;
  return host->succeed;
}

class UserCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = &fake_;
    table_[kSlotWriteOutput] = reinterpret_cast<void*>(&FakeWriteOutput);
    table_[kSlotRunProcess] = reinterpret_cast<void*>(&FakeRunProcess);
    defaults_.host = &host_;
  }
  void TearDown() override { host = nullptr; }

  void Run(const char* value, const char* key = "BfB") {
    section_.SetAttribute(key, value);
    RunUserCommands(defaults_, &section_, key);
  }

  FakeHost fake_;
  // Zero-initialized, so every slot not set in SetUp is null.
  void* table_[kPluginTableSize] = {};
  SlotTableHost host_{table_};
  ProjectDefaults defaults_;
  XmlNode section_{"SDCC_User"};
};

TEST_F(UserCommandsTest, ValuesThatRunNothing) {
  // None of these may run: both flags are 0, the '<' form or the '#' part is missing (two
  // conversions), the value is empty, a field holds a '>', or the flag is not a number.
  const char* const values[] = {"0,<>#0,<>", "0,<a.exe>#0,<b.exe>", "1,notepad.exe",
                                "1,<a.exe>",  "",                    "1,<a>b>#1,<c>",
                                "x,<a>#1,<b>"};
  for (const char* value : values) {
    Run(value);
    EXPECT_TRUE(fake_.run.empty()) << value;
    EXPECT_TRUE(fake_.written.empty()) << value;
  }
  RunUserCommands(defaults_, &section_, "AfB");  // key missing
  RunUserCommands(defaults_, nullptr, "BfB");
  EXPECT_TRUE(fake_.run.empty());
}

TEST_F(UserCommandsTest, AnnouncesRunsAndShowsOutput) {
  Run("1,<notepad.exe>#0,<>");
  ASSERT_EQ(1u, fake_.run.size());
  EXPECT_EQ("notepad.exe", fake_.run[0]);
  EXPECT_TRUE(fake_.folder_was_null);
  // 8000 is the size RunOne hands to RunProcess for the output.
  EXPECT_EQ(8000, fake_.size_seen);
  EXPECT_EQ((std::vector<std::string>{"User Command #1:notepad.exe\r\n", "done\r\n"}),
            fake_.written);
}

TEST_F(UserCommandsTest, FailureIsReportedAndTheSecondCommandStillRuns) {
  fake_.succeed = 0;
  fake_.exit_code = 3;
  // The second field ends at its first '>', so "copy a b" runs and the trailing "y>" is ignored;
  // sscanf still counts four conversions.
  Run("1,<post.exe -q>#1,<copy a b>y>", "AfB");
  EXPECT_EQ((std::vector<std::string>{"post.exe -q", "copy a b"}), fake_.run);
  EXPECT_EQ((std::vector<std::string>{
                "User Command #1:post.exe -q\r\n",
                "--- Error: User command terminated,Exit code = 3\n",
                "User Command #2:copy a b\r\n",
                "--- Error: User command terminated,Exit code = 3\n"}),
            fake_.written);
}

TEST_F(UserCommandsTest, EntryPointsReadTheirOwnKeys) {
  section_.SetAttribute("BfC", "1,<c.exe>#0,<>");
  section_.SetAttribute("BfB", "0,<>#1,<b.exe>");
  section_.SetAttribute("AfB", "1,<a.exe>#0,<>");
  RunBeforeCompileCommands(defaults_, &section_);
  RunBeforeBuildCommands(defaults_, &section_);
  RunAfterBuildCommands(defaults_, &section_);
  EXPECT_EQ((std::vector<std::string>{"c.exe", "b.exe", "a.exe"}), fake_.run);
  // Index 2 because the "BfC" command wrote its announcement and its output first; the "BfB"
  // command is the second pair, hence "#2".
  EXPECT_EQ("User Command #2:b.exe\r\n", fake_.written[2]);
}

TEST_F(UserCommandsTest, CommandLineForm) {
  test_support::TestFolder folder("pravex cmdline");  // the blank is the point
  ASSERT_FALSE(folder.posix().empty());
  // An empty file named "my tool" exists, so its path alone is quoted; with " -q" appended it
  // names no file and stays as typed.
  folder.Write("my tool", "");
  std::string windows_program = folder.Win("my tool");

  struct Case {
    std::string command;
    std::string expected;
  };
  const Case cases[] = {
      {windows_program, "\"" + windows_program + "\""},  // an existing file with a blank
      {windows_program + " -q", windows_program + " -q"},
      {"\"C:\\Program Files\\x.exe\" -q", "\"C:\\Program Files\\x.exe\" -q"},
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, cmdline::UserCommandLine(c.command)) << c.command;
  }
}

TEST_F(UserCommandsTest, BuffersAreBounded) {
  std::string long_command(3000, 'a');
  fake_.fill_whole_buffer = true;
  // A 3000-character command must be cut to 2047 both in the announcement and in what reaches
  // RunProcess.
  Run(("1,<" + long_command + ">#0,<>").c_str());
  ASSERT_EQ(1u, fake_.run.size());
  EXPECT_EQ(2047u, fake_.run[0].size());
  ASSERT_EQ(2u, fake_.written.size());
  EXPECT_EQ("User Command #1:" + std::string(2047, 'a') + "\r\n", fake_.written[0]);
  // 7999 is the 8000-byte buffer less the byte forced to end the text.
  EXPECT_EQ(7999u, fake_.written[1].size());
}

TEST_F(UserCommandsTest, EmptyHostSlotsAreNotCalled) {
  // Without RunProcess only the two announcements appear: no output and no error line.
  table_[kSlotRunProcess] = nullptr;
  Run("1,<a.exe>#1,<b.exe>");
  EXPECT_EQ((std::vector<std::string>{"User Command #1:a.exe\r\n", "User Command #2:b.exe\r\n"}),
            fake_.written);
  table_[kSlotRunProcess] = reinterpret_cast<void*>(&FakeRunProcess);
  // Without WriteOutput the command still runs but nothing is written.
  table_[kSlotWriteOutput] = nullptr;
  fake_.written.clear();
  Run("1,<a.exe>#0,<>");
  EXPECT_EQ(1u, fake_.run.size());
  EXPECT_TRUE(fake_.written.empty());
  defaults_.host = nullptr;
  // With no host nothing runs, so the count stays at 1 from the run before.
  Run("1,<a.exe>#0,<>");
  EXPECT_EQ(1u, fake_.run.size());
}

}  // namespace
