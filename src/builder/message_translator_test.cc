#include "builder/message_translator.h"

#include <gtest/gtest.h>

#include <string>

namespace pravex {
namespace {

const std::string kBase = "C:\\work\\proj";

ToolMessages TranslateText(const std::string& text, const std::string& base = kBase) {
  return TranslateToolOutput(text.data(), static_cast<int32_t>(text.size()), base);
}

TEST(MessageTranslatorTest, TranslatesAndCountsLines) {
  struct Case {
    std::string input;
    std::string output;
    int errors, warnings;
  } const cases[] = {
      {"main.c:12: error 20: undefined identifier\n", "main.c(12): error 20: undefined identifier\n", 1, 0},
      {"C:\\dir\\a.c:7: Error: x\n", "c:\\dir\\a.c(7): error: x\n", 1, 0},
      // The name before the first colon must not end in a digit.
      {"test1:5: warning: w\n", "test1:5: warning: w\n", 0, 1},
      {"Some WaRnInG here\n", "some warning here\n", 0, 1},
      {"a.c:1: error and warning\n", "a.c(1): error and warning\n", 1, 0},
      {"cannot Open file x.h\n", "cannot open file x.h\n", 1, 0},
      {"plain text\r\n", "plain text\r\n", 0, 0},
      {"?ASxxxx-Error-<o> in line 25 of test.asm\n", "test.asm(25):?asxxxx-error-<o>\n", 1, 0},
      // Not the shape the rewrite expects: left as it is, still counted.
      {"?ASxxxx-Error-<o> in line\n", "?asxxxx-error-<o> in line\n", 1, 0},
      {"..\\src\\a.c:3: warning 1: y\r\n.\\main.c:7: error: z\nplain\n",
       "c:\\work\\src\\a.c(3): warning 1: y\r\nc:\\work\\proj\\main.c(7): error: z\nplain\n", 1, 1},
      {"../inc/x.h:2: warning: w\n", "c:\\work\\inc\\x.h(2): warning: w\n", 0, 1},
      // A GBK character whose second byte reads as "A" keeps its bytes.
      {std::string("\xb0\x41 File\n"), std::string("\xb0\x41 file\n"), 0, 0},
      {"", "", 0, 0},
      // The last line without a line end is translated and counted like the others.
      {"main.c:3: error 1: x", "main.c(3): error 1: x\n", 1, 0},
      {"a.c:1: warning: w\nlast warning", "a.c(1): warning: w\nlast warning\n", 0, 2},
      // A missing file named relative to the project keeps the message before its name.
      {"at 1: error 258: Failed to open input file '.\\gone.c'\n",
       "at 1: error 258: failed to open input file 'c:\\work\\proj\\gone.c'\n", 1, 0},
      // A NUL in the output does not end it.
      {std::string("a.c:1: warning: w\0x\nb.c:2: error: e\n", 36),
       "a.c(1): warning: w x\nb.c(2): error: e\n", 1, 1},
  };
  for (const Case& c : cases) {
    const ToolMessages result = TranslateText(c.input);
    EXPECT_EQ(result.text, c.output) << c.input;
    EXPECT_EQ(result.errors, c.errors) << c.input;
    EXPECT_EQ(result.warnings, c.warnings) << c.input;
  }
}

TEST(MessageTranslatorTest, TranslateReportsWhetherInputEndedAtLineEnd) {
  const std::string complete = "a.c:1: error: x\n";
  MessageTranslator whole(complete.data(), static_cast<int32_t>(complete.size()), kBase);
  EXPECT_TRUE(whole.Translate("^[^\n]*\n", "^([^\n]*[^0-9]):([0-9]+)(:[^\n]*\n)", "\\1(\\2)\\3",
                              "error:", "warning:"));

  const std::string cut = "a.c:1: error: x\nb.c:2: error: y";
  MessageTranslator partial(cut.data(), static_cast<int32_t>(cut.size()), kBase);
  EXPECT_FALSE(partial.Translate("^[^\n]*\n", "^([^\n]*[^0-9]):([0-9]+)(:[^\n]*\n)", "\\1(\\2)\\3",
                                 "error:", "warning:"));
  EXPECT_EQ(partial.Output(), "a.c(1): error: x\nb.c(2): error: y\n");
  EXPECT_EQ(partial.ErrorCount(), 2);

  MessageTranslator bad(complete.data(), static_cast<int32_t>(complete.size()), kBase);
  EXPECT_FALSE(bad.Translate("^[^\n]*\n", "([^\n]*", "\\1", "error:", "warning:"));
  EXPECT_FALSE(bad.Translate(nullptr, "x", "\\1", "error:", "warning:"));
  EXPECT_EQ(bad.Output(), "");
  EXPECT_EQ(bad.ErrorCount(), 0);

  EXPECT_EQ(TranslateToolOutput(nullptr, 10, kBase).text, "");
  EXPECT_EQ(TranslateToolOutput("x\n", 0, kBase).text, "");
}

TEST(MessageTranslatorTest, OverlongAssemblerWordsAreCut) {
  const std::string code = "?ASxxxx-Error-<o>" + std::string(80, 'c');
  const std::string file = std::string(400, 'f') + ".asm";
  const std::string line = code + " in" + std::string(40, 'n') + " line 25 of" + std::string(20, 'o') +
                           " " + file + "\n";
  const ToolMessages result = TranslateText(line);
  const std::string expected = std::string(259, 'f') + "(25):" +
                               std::string("?asxxxx-error-<o>" + std::string(80, 'c')).substr(0, 49) + "\n";
  EXPECT_EQ(result.text, expected);
  EXPECT_EQ(result.errors, 1);
}

TEST(MessageTranslatorTest, FixFileNames) {
  struct Case {
    std::string line, base, fixed;
  } const cases[] = {
      {"..\\src\\a.c(3):x", kBase, "C:\\work\\src\\a.c(3):x"},
      {".\\main.c(7):x", kBase, "C:\\work\\proj\\main.c(7):x"},
      {"./main.c(7):x", kBase, "C:\\work\\proj\\main.c(7):x"},
      {"a.c(1): x", kBase, "a.c(1): x"},
      {"..\\a.c", "C:\\work\\proj\\", "C:\\work\\a.c"},
      // Each further "..\" climbs one more folder, never above the drive.
      {"..\\..\\a.c", kBase, "C:\\a.c"},
      {"..\\..\\..\\a.c", kBase, "C:\\a.c"},
      {"..\\a.c", "proj", "pro" "a.c"},
      {"..\\a.c", "", "a.c"},
      {".\\a.c", "", "\\a.c"},
      // The second byte of "乗" in GBK is that of "\\": a folder so named is climbed whole.
      {"..\\a.c", "C:\\w\\乗\\", "C:\\w\\a.c"},
      {"..\\..\\a.c", "C:\\乗\\w\\", "C:\\a.c"},
      // Resolved where the name stands; a dot inside a longer name is left alone.
      {"cannot open \"..\\inc\\x.h\"", kBase, "cannot open \"C:\\work\\inc\\x.h\""},
      {"in file (.\\a.c)", kBase, "in file (C:\\work\\proj\\a.c)"},
      {"C:\\work\\proj\\.\\a.c(1): x", kBase, "C:\\work\\proj\\.\\a.c(1): x"},
      {"a..\\b.c(1): x", kBase, "a..\\b.c(1): x"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    MessageTranslator::FixFileNames(line, c.base);
    EXPECT_EQ(line, c.fixed) << c.line << " in " << c.base;
  }
}

TEST(MessageTranslatorTest, GetCharIsZeroOutsideInput) {
  const char text[] = {'a', 'b'};
  const MessageTranslator translator(text, 2, kBase);
  EXPECT_EQ(translator.GetChar(-1), 0);
  EXPECT_EQ(translator.GetChar(0), 'a');
  EXPECT_EQ(translator.GetChar(1), 'b');
  EXPECT_EQ(translator.GetChar(2), 0);
}

}  // namespace
}  // namespace pravex
