#include "regex/char_class_table.h"

namespace pravex {

namespace {

// ASCII only: the process locale must not change which GBK bytes count as letters.
bool IsAsciiAlnum(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

CharClassTable::CharClassTable(bool include_high_bytes) {
  for (int c = 0; c < 256; ++c) {
    uint8_t cls;
    if (c == 13 || c == 10)
      cls = kNewline;
    else if (c < 33)
      cls = kSpace;
    else if ((include_high_bytes && c >= 128) || IsAsciiAlnum(c) || c == '_')
      cls = kWord;
    else
      cls = kPunctuation;
    classes_[c] = cls;
  }
}

}  // namespace pravex
