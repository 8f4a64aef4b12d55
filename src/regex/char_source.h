#pragma once

#include <cstdint>

namespace pravex {

// Read access to the text a PatternMatcher searches. The engine never asks for the
// length: it relies on GetChar answering 0 for every position outside the text.
class CharSource {
 public:
  virtual ~CharSource() = default;
  virtual char GetChar(int32_t position) const = 0;
};

// A CharSource over a byte range the caller keeps alive.
class BufferCharSource : public CharSource {
 public:
  BufferCharSource(const char* text, int32_t length) : text_(text), length_(length) {}
  char GetChar(int32_t position) const override {
    if (text_ == nullptr || position < 0 || position >= length_) return 0;
    return text_[position];
  }

 private:
  const char* text_;
  int32_t length_;
};

}  // namespace pravex
