/*
 * Checks the log's format and file handling. A round trip through Serialize and Parse keeps tabs,
 * newlines, backslashes and an empty command. Damaged or foreign text yields only its readable
 * records, and Save writes only after a change and leaves no temporary file.
 */
#include "host/make/command_log.h"

#include <gtest/gtest.h>

#include "os/file_system.h"
#include "testing/test_support.h"

namespace make {
namespace {

TEST(CommandLogTest, KeepsAnyTextAndDropsWhatItCannotRead) {
  const std::map<std::string, std::string> records = {
      {"Z:\\p\\Debug\\a.rel", "\"Z:\\sdcc\\bin\\sdcc\" -c \"a.c\" --opt\ttab\nline \\n"},
      {"Z:\\p\\Debug\\b.rel", ""},
  };
  EXPECT_EQ(CommandLog::Parse(CommandLog::Serialize(records)), records);

  const std::string good = CommandLog::Serialize({{"a", "x"}});
  struct Case {
    const char* what;
    std::string text;
    std::map<std::string, std::string> records;
  };
  const Case kCases[] = {
      {"empty", "", {}},
      {"another format", "a\tx\n", {}},
      {"a line without its end", good + "b\ty", {{"a", "x"}}},
      {"no tab, a bad escape, no output", good + "b\n" + "c\tx\\q\n" + "\tx\n", {{"a", "x"}}},
      {"binary noise", std::string("\0\xff\t\n", 4) + good, {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(CommandLog::Parse(c.text), c.records) << c.what;
}

TEST(CommandLogTest, SavesOnlyChangesAndReadsThemBack) {
  test_support::TestFolder folder("pravex-log");
  CommandLog log;
  log.Load(folder.Win());
  EXPECT_EQ(log.CommandOf("o"), "");
  EXPECT_TRUE(log.Save());
  EXPECT_FALSE(folder.Exists(CommandLog::kFileName));  // nothing changed, nothing written
  log.Record("o", "cc o");
  log.Record("p", "cc p");
  // The two Records already set the changed flag, so Save writes "o" alone.
  log.Forget("p");
  ASSERT_TRUE(log.Save());

  CommandLog again;
  again.Load(folder.Win());
  EXPECT_EQ(again.CommandOf("o"), "cc o");
  EXPECT_EQ(again.CommandOf("p"), "");
  EXPECT_FALSE(folder.Exists(std::string(CommandLog::kFileName) + ".new"));
}

}  // namespace
}  // namespace make
