#include "regex/pattern_matcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace pravex {
namespace {

const CharClassTable kTable(true);
constexpr const char* kNoMatch = "<none>";

const char* CompileText(PatternMatcher& m, const std::string& pattern, bool case_sensitive = true,
                        bool posix = true) {
  return m.Compile(pattern.c_str(), static_cast<int32_t>(pattern.size()), case_sensitive, posix);
}

// The text of the whole match, or kNoMatch.
std::string Find(PatternMatcher& m, const std::string& text, int32_t start = 0, int32_t end = -2) {
  const BufferCharSource source(text.data(), static_cast<int32_t>(text.size()));
  if (end == -2) end = static_cast<int32_t>(text.size());
  if (!m.Search(source, start, end)) return kNoMatch;
  return text.substr(m.GroupBegin(0), m.GroupEnd(0) - m.GroupBegin(0));
}

std::string Group(const PatternMatcher& m, const std::string& text, int n) {
  return text.substr(m.GroupBegin(n), m.GroupEnd(n) - m.GroupBegin(n));
}

TEST(PatternMatcherTest, CompileFailures) {
  struct Case {
    std::string pattern;
    bool posix;
    const char* message;
  } const cases[] = {
      {"*a", true, "Empty closure"},
      {"+a", false, "Empty closure"},
      {"^*", true, "Illegal closure"},
      {"(a)*", true, "Illegal closure"},
      {"a\\<+", true, "Illegal closure"},
      {"(a)\\1*", true, "Illegal closure"},
      {"[abc", true, "Missing ]"},
      {"[a\\", true, "Missing ]"},
      {"[]", true, "Missing ]"},
      {"\\<\\>", true, "Null pattern inside \\<\\>"},
      {"(a\\1)", true, "Cyclical reference"},
      {"\\2(a)(b)", true, "Undetermined reference"},
      {"(a)\\2", true, "Undetermined reference"},
      {"()", true, "Null pattern inside ()"},
      {"\\(\\)", false, "Null pattern inside \\(\\)"},
      {")", true, "Unmatched )"},
      {"a\\)", false, "Unmatched \\)"},
      {"(a", true, "Unmatched ("},
      {"\\(a", false, "Unmatched \\("},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", true, "Too many () pairs"},
      {"\\(a\\)\\(b\\)\\(c\\)\\(d\\)\\(e\\)\\(f\\)\\(g\\)\\(h\\)\\(i\\)\\(j\\)", false,
       "Too many \\(\\) pairs"},
      {std::string(1005, 'a'), true, "Pattern too long"},
  };
  for (const Case& c : cases) {
    PatternMatcher m(kTable);
    const char* result = CompileText(m, c.pattern, true, c.posix);
    ASSERT_NE(result, nullptr) << c.pattern;
    EXPECT_STREQ(result, c.message) << c.pattern;
    EXPECT_FALSE(m.HasProgram());
    EXPECT_EQ(Find(m, "a()b"), kNoMatch) << "a failed compile must not match: " << c.pattern;
  }
}

TEST(PatternMatcherTest, CompileLimitsAndEmptyPattern) {
  PatternMatcher m(kTable);
  EXPECT_STREQ(m.Compile(nullptr, 0, true, true), "No previous regular expression");
  EXPECT_STREQ(m.Compile("", 0, true, true), "No previous regular expression");

  EXPECT_EQ(CompileText(m, "(a)(b)(c)(d)(e)(f)(g)(h)(i)"), nullptr);
  EXPECT_EQ(CompileText(m, std::string(1004, 'a')), nullptr);
  // Classes and "+" copies are the largest items; filling the program with them stays inside it.
  std::string classes;
  while (classes.size() < 3000) classes += "[a-z]+";
  EXPECT_STREQ(CompileText(m, classes), "Pattern too long");
  std::string folded(200, 'q');
  EXPECT_STREQ(CompileText(m, folded, false), "Pattern too long");

  // An empty pattern keeps the last good program.
  ASSERT_EQ(CompileText(m, "b+"), nullptr);
  EXPECT_EQ(m.Compile("", 0, true, true), nullptr);
  EXPECT_EQ(Find(m, "abbc"), "bb");
  // A length past the terminator stops at it.
  EXPECT_EQ(m.Compile("c", 50, true, true), nullptr);
  EXPECT_EQ(Find(m, "abcd"), "c");
}

TEST(PatternMatcherTest, Matches) {
  struct Case {
    const char* pattern;
    bool case_sensitive, posix;
    std::string text;
    std::string match;
  } const cases[] = {
      {"[]a]", true, true, "x]", "]"},
      {"[]a]", true, true, "xa", "a"},
      {"[]a]", true, true, "xb", kNoMatch},
      {"[a-]", true, true, "x-", "-"},
      {"[a-]", true, true, "xa", "a"},
      {"[z-a]", true, true, "z", "z"},
      {"[z-a]", true, true, "amy", kNoMatch},
      {"[^0-9]+", true, true, "12ab3", "ab"},
      {"[\\t]", true, true, "a\tb", "\t"},
      {"x$", true, true, "axbx", "x"},
      {"x$", true, true, "xa", kNoMatch},
      {"x$y", true, true, "ax$y", "x$y"},
      {"a^b", true, true, "a^b", "a^b"},
      {"^c", true, true, "ab\ncd", kNoMatch},
      {"^a", true, true, "ab", "a"},
      {"abc", false, true, "xaBC", "aBC"},
      {"[a-c]", false, true, "xB", "B"},
      {"abc", true, true, "aBC", kNoMatch},
      {"\\(", true, true, "f(x", "("},
      {"(", true, false, "f(x", "("},
      {"\\(x\\)\\1", true, false, "axxb", "xx"},
      {"(a*)b\\1", true, true, "caabaa", "aabaa"},
      {"a**", true, true, "baaa", ""},
      {"ba**", true, true, "baaa", "baaa"},
      {"ba+", true, true, "bcbaa", "baa"},
      {"ba+*", true, true, "bb", kNoMatch},
      {"a.c", true, true, "xabc", "abc"},
      {".*", true, true, "abc", "abc"},
      {"a.*c", true, true, "abcbc", "abcbc"},
      {"\\<ab", true, true, "cab ab", "ab"},
      {"ab\\>", true, true, "abc ab", "ab"},
      {"\\ta", true, true, "x\ta", "\ta"},
      {"a?|{}", true, true, "a?|{}", "a?|{}"},
      {"\\.", true, true, "ab.c", "."},
      {"a+", false, true, "baAa", "aAa"},
      {"[^\n]*\n", true, true, "ab\ncd\n", "ab\n"},
      // The outer group is still open when it is referenced: there is nothing to repeat.
      {"(a(b\\1))", true, true, "abab", kNoMatch},
  };
  for (const Case& c : cases) {
    PatternMatcher m(kTable);
    ASSERT_EQ(m.Compile(c.pattern, static_cast<int32_t>(std::strlen(c.pattern)), c.case_sensitive,
                        c.posix),
              nullptr)
        << c.pattern;
    EXPECT_EQ(Find(m, c.text), c.match) << c.pattern << " in " << c.text;
  }
}

TEST(PatternMatcherTest, MatchPositionsAndRanges) {
  PatternMatcher m(kTable);
  ASSERT_EQ(CompileText(m, "\\<ab"), nullptr);
  ASSERT_NE(Find(m, "cab ab"), kNoMatch);
  EXPECT_EQ(m.GroupBegin(0), 4);

  // Word and line anchors measure against the search start, not the text start.
  ASSERT_EQ(CompileText(m, "^cd"), nullptr);
  EXPECT_EQ(Find(m, "ab\ncd", 3), "cd");
  ASSERT_EQ(CompileText(m, "\\<b"), nullptr);
  EXPECT_EQ(Find(m, "ab", 1), "b");

  // "$" anchors at the range end, not at the end of the text.
  ASSERT_EQ(CompileText(m, "x$"), nullptr);
  EXPECT_EQ(Find(m, "axb", 0, 2), "x");

  // An empty range matches nothing but the end anchor.
  ASSERT_EQ(CompileText(m, "a*"), nullptr);
  EXPECT_EQ(Find(m, "aaa", 1, 1), kNoMatch);
  ASSERT_EQ(CompileText(m, "$"), nullptr);
  ASSERT_EQ(Find(m, "abc", 1, 1), "");
  EXPECT_EQ(m.GroupBegin(0), 1);
  ASSERT_EQ(Find(m, "abc"), "");
  EXPECT_EQ(m.GroupBegin(0), 3);

  // "." and closures stop at the range end; a class never takes the 0 beyond the text.
  ASSERT_EQ(CompileText(m, "a.*"), nullptr);
  EXPECT_EQ(Find(m, "abcd", 0, 2), "ab");
  ASSERT_EQ(CompileText(m, "a[^x]"), nullptr);
  EXPECT_EQ(Find(m, "a"), kNoMatch);

  // A failed search clears the groups of the previous one.
  EXPECT_EQ(m.GroupBegin(0), -1);
  EXPECT_EQ(m.GroupEnd(0), -1);
}

TEST(PatternMatcherTest, MessagePatternGroupsAndTemplate) {
  PatternMatcher m(kTable);
  ASSERT_EQ(CompileText(m, "^([^\n]*[^0-9]):([0-9]+)(:[^\n]*\n)"), nullptr);
  const std::string text = "C:\\dir\\a.c:7: error: x\nnext:1: y\n";
  const BufferCharSource source(text.data(), static_cast<int32_t>(text.size()));
  ASSERT_EQ(m.Search(source, 0, static_cast<int32_t>(text.size())), 1);
  EXPECT_EQ(Group(m, text, 0), "C:\\dir\\a.c:7: error: x\n");
  EXPECT_EQ(Group(m, text, 1), "C:\\dir\\a.c");
  EXPECT_EQ(Group(m, text, 2), "7");
  EXPECT_EQ(Group(m, text, 3), ": error: x\n");
  EXPECT_EQ(m.GroupBegin(4), -1);

  char out[128];
  ASSERT_EQ(m.Substitute(source, "\\1(\\2)\\3", out, sizeof out), 1);
  EXPECT_STREQ(out, "C:\\dir\\a.c(7): error: x\n");

  // A name ending in a digit is not a message.
  const std::string digit = "test1:5: warning\n";
  const BufferCharSource digit_source(digit.data(), static_cast<int32_t>(digit.size()));
  EXPECT_EQ(m.Search(digit_source, 0, static_cast<int32_t>(digit.size())), 0);
}

TEST(PatternMatcherTest, Substitute) {
  PatternMatcher m(kTable);
  ASSERT_EQ(CompileText(m, "(b+)(c)"), nullptr);
  const std::string text = "abbcd";
  const BufferCharSource source(text.data(), static_cast<int32_t>(text.size()));
  ASSERT_EQ(m.Search(source, 0, 5), 1);

  struct Case {
    const char* templ;
    int result;
    const char* out;
  } const cases[] = {
      {"&", 1, "bbc"},
      {"\\0", 1, "bbc"},
      {"[\\2\\1]", 1, "[cbb]"},
      {"\\x\\&", 1, "x&"},
      {"\\5<", 1, "<"},  // a group the pattern does not have adds nothing
      {"a\\", 1, "a\\"},
  };
  for (const Case& c : cases) {
    char out[64] = "untouched";
    EXPECT_EQ(m.Substitute(source, c.templ, out, sizeof out), c.result) << c.templ;
    EXPECT_STREQ(out, c.out) << c.templ;
  }

  char out[8] = "keep";
  EXPECT_EQ(m.Substitute(source, "", out, sizeof out), 0);
  EXPECT_STREQ(out, "keep");
  // A result that does not fit is refused rather than written past the buffer.
  char small[4];
  EXPECT_EQ(m.Substitute(source, "&&", small, sizeof small), 0);
  EXPECT_EQ(m.Substitute(source, "&", small, sizeof small), 1);
  EXPECT_STREQ(small, "bbc");

  // A 0 inside the copied group fails the expansion.
  const std::string with_nul("ab\0cd", 5);
  const BufferCharSource nul_source(with_nul.data(), 5);
  ASSERT_EQ(CompileText(m, "a.*d"), nullptr);
  ASSERT_EQ(m.Search(nul_source, 0, 5), 1);
  EXPECT_EQ(m.Substitute(nul_source, "&", out, sizeof out), 0);
}

// Nested stars over a long run backtrack without end; past the step bound the search
// reports no match, while a search within the bound finds what it should.
TEST(PatternMatcherTest, StepLimitEndsRunawayBacktracking) {
  PatternMatcher m(kTable);
  ASSERT_EQ(CompileText(m, "a*a*a*a*a*c"), nullptr);
  EXPECT_EQ(Find(m, std::string(100, 'a')), kNoMatch);
  EXPECT_EQ(Find(m, std::string(100, 'a') + "c"), std::string(100, 'a') + "c");

  ASSERT_EQ(CompileText(m, "a*b"), nullptr);
  const std::string text = std::string(50, 'a') + "b";
  EXPECT_EQ(Find(m, text), text);
  m.set_step_limit(20);
  EXPECT_EQ(Find(m, text), kNoMatch);
  EXPECT_EQ(m.GroupBegin(0), -1);
}

}  // namespace
}  // namespace pravex
