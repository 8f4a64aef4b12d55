#pragma once

#include <cstddef>
#include <cstdint>

#include "regex/char_class_table.h"
#include "regex/char_source.h"

namespace pravex {

// A small backtracking pattern engine of the line-editor family: at most nine groups,
// back references, word anchors, "*" and "+" on single-character items, and a
// replacement template. The program lives inside the object; nothing is allocated
// while compiling or matching.
class PatternMatcher {
 public:
  enum Opcode : uint8_t {
    OpEnd = 0,
    OpChar = 1,
    OpAny = 2,
    OpClass = 3,
    OpLineStart = 4,
    OpLineEnd = 5,
    OpGroupStart = 6,
    OpGroupEnd = 7,
    OpWordStart = 8,
    OpWordEnd = 9,
    OpBackRef = 10,
    OpClosure = 11,
  };

  static constexpr int kGroupCount = 10;
  static constexpr int kProgramSize = 2048;
  static constexpr int kClassBytes = 32;
  // Nested closures backtrack exponentially ("a*a*a*a*a*c" over a run of a's). A search
  // that would take more steps than this (characters examined and attempts made) reports no
  // match instead. The translator's patterns take a few steps per character of a line, so
  // lines of a few hundred kilobytes still translate.
  static constexpr int64_t kStepLimit = int64_t{1} << 20;

  // The table is not owned and must outlive the matcher.
  explicit PatternMatcher(const CharClassTable& table);
  ~PatternMatcher();
  PatternMatcher(const PatternMatcher&) = delete;
  PatternMatcher& operator=(const PatternMatcher&) = delete;

  // Compiles the first `length` bytes of the NUL-terminated pattern. Returns nullptr on
  // success, else a static message. A null or empty pattern keeps a good program.
  const char* Compile(const char* pattern, int32_t length, bool case_sensitive, bool posix);

  // Finds the leftmost match starting in [start, end). Returns 1 and fills the group
  // positions on a match, 0 otherwise.
  int Search(const CharSource& source, int32_t start, int32_t end);

  // Expands the template from the positions of the last Search over the same source
  // into out, which holds out_size bytes. Returns 0 for an empty template, a group that
  // runs into a 0 character, or a result that does not fit.
  int Substitute(const CharSource& source, const char* templ, char* out, size_t out_size);

  void ClearGroups();

  int32_t GroupBegin(int n) const { return group_begin_[n]; }
  int32_t GroupEnd(int n) const { return group_end_[n]; }
  const int32_t* GroupBegins() const { return group_begin_; }
  const int32_t* GroupEnds() const { return group_end_; }
  bool HasProgram() const { return state_ == 1; }
  // Tests lower the bound to reach it with small texts.
  void set_step_limit(int64_t limit) { step_limit_ = limit; }

 private:
  const char* Fail(const char* message);
  // Runs the program from pc at position p; returns the end of the match or -1.
  int32_t Match(const CharSource& source, int pc, int32_t p, int32_t end);
  bool IsWordAt(const CharSource& source, int32_t position) const;
  void AddToClass(uint8_t c, bool fold);

  int32_t group_begin_[kGroupCount];
  int32_t group_end_[kGroupCount];
  int32_t search_start_;
  int32_t group_stack_[kGroupCount];  // group numbers by nesting depth 1..9
  uint8_t program_[kProgramSize];
  uint32_t state_;  // 0: nothing usable compiled, 1: last Compile succeeded
  uint8_t class_scratch_[kClassBytes];
  const CharClassTable* table_;
  int64_t step_limit_ = kStepLimit;
  int64_t steps_left_ = 0;  // of the current Search
};

}  // namespace pravex
