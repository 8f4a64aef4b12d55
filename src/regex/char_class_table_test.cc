/*
 * Checks the class of boundary bytes in tables built with and without high bytes counted as word
 * characters.
 */
#include "regex/char_class_table.h"

#include <gtest/gtest.h>

namespace pravex {
namespace {

TEST(CharClassTableTest, ClassesByByte) {
  const CharClassTable with_high(true);
  const CharClassTable without_high(false);
  // Only bytes from 128 up differ between the two tables. Byte 127 is punctuation in both, being
  // neither below 33 nor alphanumeric, and 10 and 13 are newline before the space rule applies.
  struct Case {
    int c;
    uint8_t with_high, without_high;
  } const cases[] = {
      {10, CharClassTable::kNewline, CharClassTable::kNewline},
      {13, CharClassTable::kNewline, CharClassTable::kNewline},
      {0, CharClassTable::kSpace, CharClassTable::kSpace},
      {' ', CharClassTable::kSpace, CharClassTable::kSpace},
      {'a', CharClassTable::kWord, CharClassTable::kWord},
      {'Z', CharClassTable::kWord, CharClassTable::kWord},
      {'7', CharClassTable::kWord, CharClassTable::kWord},
      {'_', CharClassTable::kWord, CharClassTable::kWord},
      {'!', CharClassTable::kPunctuation, CharClassTable::kPunctuation},
      {127, CharClassTable::kPunctuation, CharClassTable::kPunctuation},
      {128, CharClassTable::kWord, CharClassTable::kPunctuation},
      {0xD6, CharClassTable::kWord, CharClassTable::kPunctuation},
      {255, CharClassTable::kWord, CharClassTable::kPunctuation},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(with_high.ClassOf(static_cast<uint8_t>(c.c)), c.with_high) << c.c;
    EXPECT_EQ(without_high.ClassOf(static_cast<uint8_t>(c.c)), c.without_high) << c.c;
  }
}

}  // namespace
}  // namespace pravex
