#pragma once

#include <cstdint>

namespace pravex {

// One class per byte value, shared read-only by any number of matchers.
class CharClassTable {
 public:
  enum Class : uint8_t { kSpace = 0, kNewline = 1, kWord = 2, kPunctuation = 3 };

  // With include_high_bytes every byte from 128 up counts as a word character, so
  // GBK names read as words.
  explicit CharClassTable(bool include_high_bytes);

  uint8_t ClassOf(uint8_t c) const { return classes_[c]; }
  bool IsWord(uint8_t c) const { return classes_[c] == kWord; }

 private:
  uint8_t classes_[256];
};

}  // namespace pravex
