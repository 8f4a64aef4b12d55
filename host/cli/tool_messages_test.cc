/*
 * Checks the three functions of host/cli/tool_messages.h that the tests call: the terminal form of
 * single tool lines, the pairing of a raw block with the plug-in's translation, and the severity
 * count. Each expectation passes literal strings straight in and compares the result.
 */
#include "host/cli/tool_messages.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(ToolMessagesTest, NamesFilesRelativeToTheCurrentFolderInTheToolsOwnWords) {
  struct Case {
    const char* line;
    const char* current;
    const char* expected;
  };
  // Every line is read as coming from the tool folder /home/me/fw. "src/a.c" seen from
  // /home/me/fw/build becomes "../src/a.c", and a header outside both folders stays absolute. The
  // ASxxxx line is rewritten into "boot.asm:25:" form, "test1" still counts as a file name, and a
  // "removing" line with no name and number passes through unchanged.
  const Case cases[] = {
      {"./serial.c:8: syntax error: token -> 'TH1' ; column 7", "/home/me/fw",
       "serial.c:8: syntax error: token -> 'TH1' ; column 7"},
      {"./src/main.c:12: warning 283: no prototype", "/home/me",
       "fw/src/main.c:12: warning 283: no prototype"},
      {"src/a.c:3: error 20: undefined identifier 'x'", "/home/me/fw/build",
       "../src/a.c:3: error 20: undefined identifier 'x'"},
      {"../lib/m.c:1:10: fatal error: m.h: No such file", "/home/me/fw", "../lib/m.c:1:10: fatal error: m.h: No such file"},
      {"/usr/share/sdcc/include/mcs51/8052.h:40: warning 1: x", "/home/me/fw",
       "/usr/share/sdcc/include/mcs51/8052.h:40: warning 1: x"},
      {"./src/boot.asm:3: Error: <a> machine specific addressing", "/home/me/fw",
       "src/boot.asm:3: Error: <a> machine specific addressing"},
      {"?ASxxxx-Error-<o> in line 25 of boot.asm", "/home/me/fw", "boot.asm:25: ?ASxxxx-Error-<o>"},
      {"test1:5: a name ending in a digit", "/home/me/fw", "test1:5: a name ending in a digit"},
      {"removing ./src/boot.rel", "/home/me/fw", "removing ./src/boot.rel"},
  };
  for (const Case& c : cases) {
    // Streaming c.line names the failing case in the report.
    EXPECT_EQ(TerminalFormOf(c.line, "/home/me/fw", c.current), c.expected) << c.line;
  }
}

TEST(ToolMessagesTest, PairsARawBlockOnlyWithItsTranslation) {
  std::string raw = "./serial.c:8: syntax error: token -> 'TH1' ; column 7\nremoving x/y.rel\n";
  // This pair matches although the translation has backslashes, a drive prefix and lower case
  // 'th1'.
  EXPECT_TRUE(IsTranslationOf(
      raw, "z:\\home\\me\\fw\\serial.c(8): syntax error: token -> 'th1' ; column 7\n"
           "removing x\\y.rel\n"));
  EXPECT_FALSE(IsTranslationOf(raw, "Compiling main.c...\r\n"));
  // Only the first of the two raw lines is translated, so the line counts differ and the pair is
  // refused.
  EXPECT_FALSE(IsTranslationOf(raw, "z:\\home\\me\\fw\\serial.c(8): syntax error: token -> 'th1' ; column 7\n"));
  // An empty pair is not a translation.
  EXPECT_FALSE(IsTranslationOf("", ""));
}

TEST(ToolMessagesTest, SeverityAsThePluginCounts) {
  EXPECT_EQ(SeverityOf("a.c:1: Error: x"), Severity::kError);
  // "error" anywhere wins over a leading WARNING, even inside the word "error-prone".
  EXPECT_EQ(SeverityOf("a.c:1: WARNING 12: error-prone"), Severity::kError);
  EXPECT_EQ(SeverityOf("a.c:1: Warning 12"), Severity::kWarning);
  EXPECT_EQ(SeverityOf("removing a.rel"), Severity::kNone);
}

}  // namespace
}  // namespace cli
