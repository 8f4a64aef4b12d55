#include "os/encoding.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(EncodingTest, ConvertsGbkAndUtf8) {
  const std::string gbk = "提示: ok";  // GBK bytes at run time
  const std::string utf8 = "\xE6\x8F\x90\xE7\xA4\xBA: ok";
  EXPECT_EQ(gbk, "\xCC\xE1\xCA\xBE: ok");
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
  EXPECT_EQ(Utf8ToGbk(utf8), gbk);
  EXPECT_EQ(GbkToUtf8(""), "");
  // A stray byte never costs the rest of the text.
#ifdef _WIN32
  // Windows' table of code page 936 reads 0xFF as a character of the private use area, and
  // a cut-off UTF-8 sequence as one unreadable character.
  EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a\xEF\xA3\xB5" "b");
  EXPECT_EQ(Utf8ToGbk("a\xE6\x8F"), "a?");
#else
  EXPECT_EQ(GbkToUtf8("a\xFF" "b"), "a?b");
  EXPECT_EQ(Utf8ToGbk("a\xE6\x8F"), "a??");
#endif
  EXPECT_FALSE(GbkToTerminal(gbk).empty());
}

}  // namespace
}  // namespace os
