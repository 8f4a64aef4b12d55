/*
 * A small regular expression engine. Compile turns a pattern into a byte program, Search runs it
 * over a CharSource and records group offsets, and Substitute fills a template from those offsets.
 * Each item is an opcode with operands: a class carries a 256-bit bitmap, and a closure wraps one
 * operand followed by OpEnd. Match walks the program recursively, backtracking in closures, under
 * a step budget reset by each Search. Substitute reads the groups of the last Search.
 */
#include "regex/pattern_matcher.h"

#include <cstring>

namespace pravex {

namespace {

// Room left for the largest item (a class, wrapped in a closure) and the final OpEnd.
constexpr int kLastItemStart = PatternMatcher::kProgramSize - PatternMatcher::kClassBytes - 10;
// A class item is its opcode plus the bitmap; a closure's operand span uses this size.
constexpr int kClassItemSize = 1 + PatternMatcher::kClassBytes;

bool IsAsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The byte an escape such as "\t" stands for; any other byte stands for itself.
uint8_t EscapedByte(uint8_t b) {
  switch (b) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return b;
  }
}

// Only the seven letters EscapedByte maps count. The 0 check keeps strchr from matching the
// terminator.
bool IsControlEscape(uint8_t b) { return b != 0 && std::strchr("abfnrtv", b) != nullptr; }

// Bit c&7 of byte c>>3: for example, 'a' (97) is bit 1 of byte 12.
bool ClassHas(const uint8_t* bitmap, uint8_t c) { return (bitmap[c >> 3] & (1u << (c & 7))) != 0; }

}  // namespace

PatternMatcher::PatternMatcher(const CharClassTable& table)
    : search_start_(0), group_stack_{}, program_{}, state_(0), class_scratch_{}, table_(&table) {
  ClearGroups();
}

PatternMatcher::~PatternMatcher() { ClearGroups(); }

void PatternMatcher::ClearGroups() {
  for (int i = 0; i < kGroupCount; ++i) {
    group_begin_[i] = -1;
    group_end_[i] = -1;
  }
}

// A failed compile leaves an empty program and state 0, so Search reports no match and a later
// empty pattern cannot reuse it.
const char* PatternMatcher::Fail(const char* message) {
  program_[0] = OpEnd;
  state_ = 0;
  std::memset(class_scratch_, 0, sizeof class_scratch_);
  return message;
}

// With fold, a letter also sets its other case, since flipping bit 0x20 maps 'a' to 'A'.
void PatternMatcher::AddToClass(uint8_t c, bool fold) {
  class_scratch_[c >> 3] |= static_cast<uint8_t>(1u << (c & 7));
  if (fold && IsAsciiLetter(c)) {
    const uint8_t other = static_cast<uint8_t>(c ^ 0x20);
    class_scratch_[other >> 3] |= static_cast<uint8_t>(1u << (other & 7));
  }
}

const char* PatternMatcher::Compile(const char* pattern, int32_t length, bool case_sensitive,
                                    bool posix) {
  // A null or empty pattern reuses the last successful program. With none, it reports an error and
  // empties the program.
  if (pattern == nullptr || length == 0) {
    if (state_ == 1) return nullptr;
    program_[0] = OpEnd;
    return "No previous regular expression";
  }
  state_ = 0;
  const auto* pat = reinterpret_cast<const uint8_t*>(pattern);
  const bool fold = !case_sensitive;
  int mp = 0;    // write position
  int prev = 0;  // start of the previous item's code
  int next_group = 1;
  int depth = 0;

  // Groups are numbered from 1 in opening order; group_stack_ holds the open ones so that a close
  // gets its number.
  auto open_group = [&]() -> const char* {
    if (next_group >= kGroupCount) return posix ? "Too many () pairs" : "Too many \\(\\) pairs";
    group_stack_[++depth] = next_group;
    program_[mp++] = OpGroupStart;
    program_[mp++] = static_cast<uint8_t>(next_group++);
    return nullptr;
  };
  auto close_group = [&]() -> const char* {
    // prev points at the previous item, so a group with nothing inside fails; the mp check skips
    // the test before the first item.
    if (mp > 0 && program_[prev] == OpGroupStart)
      return posix ? "Null pattern inside ()" : "Null pattern inside \\(\\)";
    if (depth == 0) return posix ? "Unmatched )" : "Unmatched \\)";
    program_[mp++] = OpGroupEnd;
    program_[mp++] = static_cast<uint8_t>(group_stack_[depth--]);
    return nullptr;
  };

  // The walk also stops at the terminator: a length beyond the text must not read past it.
  for (int32_t i = 0; i < length && pat[i] != 0; ++i) {
    if (mp > kLastItemStart) return Fail("Pattern too long");
    const uint8_t c = pat[i];
    int item = mp;
    const char* error = nullptr;
    switch (c) {
      case '.':
        program_[mp++] = OpAny;
        break;
      case '^':
        // Only at the pattern's first byte is ^ an anchor; elsewhere it is a literal.
        if (i == 0) {
          program_[mp++] = OpLineStart;
        } else {
          program_[mp++] = OpChar;
          program_[mp++] = c;
        }
        break;
      case '$':
        // $ anchors only as the last byte; otherwise it matches a literal $.
        if (pat[i + 1] == 0) {
          program_[mp++] = OpLineEnd;
        } else {
          program_[mp++] = OpChar;
          program_[mp++] = c;
        }
        break;
      case '[': {
        int32_t j = i + 1;
        bool negate = false;
        if (pat[j] == '^') {
          negate = true;
          ++j;
        }
        // A leading - or ] is a member, not a range or the class end.
        if (pat[j] == '-') AddToClass(pat[j++], false);
        if (pat[j] == ']') AddToClass(pat[j++], false);
        while (pat[j] != ']') {
          if (pat[j] == 0) return Fail("Missing ]");
          if (pat[j] == '-' && pat[j + 1] != 0 && pat[j + 1] != ']') {
            // The bounds compare as signed bytes; the start was added when it was read.
            const int low = static_cast<signed char>(pat[j - 1]) + 1;
            const int high = static_cast<signed char>(pat[j + 1]);
            for (int v = low; v <= high; ++v) AddToClass(static_cast<uint8_t>(v), fold);
            j += 2;
          } else if (pat[j] == '\\' && pat[j + 1] != 0) {
            AddToClass(EscapedByte(pat[j + 1]), fold);
            j += 2;
          } else {
            AddToClass(pat[j++], fold);
          }
        }
        i = j;
        program_[mp++] = OpClass;
        // Negation flips every bit, so 0 joins the class too; OpClass rejects a 0 past the range
        // end.
        for (int k = 0; k < kClassBytes; ++k)
          program_[mp++] = negate ? static_cast<uint8_t>(class_scratch_[k] ^ 0xFF) : class_scratch_[k];
        std::memset(class_scratch_, 0, sizeof class_scratch_);
        break;
      }
      case '*':
      case '+': {
        if (i == 0) return Fail("Empty closure");
        // A closure wraps the previous item as OpClosure, operand, OpEnd. For +, the operand is
        // copied first, so ab+ becomes OpChar a, OpChar b, OpClosure OpChar b OpEnd. Anchors,
        // groups, word edges and back references cannot be repeated.
        switch (program_[prev]) {
          case OpClosure:
            item = prev;  // "a**" and "a+*" mean "a*" and "a+"
            break;
          case OpLineStart:
          case OpGroupStart:
          case OpGroupEnd:
          case OpWordStart:
          case OpWordEnd:
          case OpBackRef:
            return Fail("Illegal closure");
          default: {
            const int size = mp - prev;
            if (c == '+') {
              std::memcpy(program_ + mp, program_ + prev, size);
              prev = mp;
              mp += size;
            }
            std::memmove(program_ + prev + 1, program_ + prev, size);
            program_[prev] = OpClosure;
            ++mp;
            program_[mp++] = OpEnd;
            item = prev;
            break;
          }
        }
        break;
      }
      case '\\': {
        const uint8_t b = pat[i + 1];
        if (b == 0) {  // a lone trailing backslash stands for itself
          program_[mp++] = OpChar;
          program_[mp++] = c;
          break;
        }
        ++i;
        if (b == '<') {
          program_[mp++] = OpWordStart;
        } else if (b == '>') {
          if (mp > 0 && program_[prev] == OpWordStart) return Fail("Null pattern inside \\<\\>");
          program_[mp++] = OpWordEnd;
        } else if (b >= '1' && b <= '9') {
          const int n = b - '0';
          // A reference to the group still open around it is rejected, and so is one to a group
          // not yet opened.
          if (depth > 0 && group_stack_[depth] == n) return Fail("Cyclical reference");
          if (n >= next_group) return Fail("Undetermined reference");
          program_[mp++] = OpBackRef;
          program_[mp++] = static_cast<uint8_t>(n);
        } else if (!posix && b == '(') {
          error = open_group();
        } else if (!posix && b == ')') {
          error = close_group();
        } else {
          program_[mp++] = OpChar;
          program_[mp++] = IsControlEscape(b) ? EscapedByte(b) : b;
        }
        break;
      }
      default:
        if (posix && c == '(') {
          error = open_group();
        } else if (posix && c == ')') {
          error = close_group();
        } else if (case_sensitive) {
          program_[mp++] = OpChar;
          program_[mp++] = c;
        } else {
          // Without case sensitivity, each literal becomes a one-byte class holding both cases of
          // a letter.
          AddToClass(c, true);
          program_[mp++] = OpClass;
          std::memcpy(program_ + mp, class_scratch_, kClassBytes);
          mp += kClassBytes;
          std::memset(class_scratch_, 0, sizeof class_scratch_);
        }
        break;
    }
    if (error != nullptr) return Fail(error);
    // item is where this item's code begins, which the next closure wraps.
    prev = item;
  }
  if (depth > 0) return Fail(posix ? "Unmatched (" : "Unmatched \\(");
  program_[mp] = OpEnd;
  state_ = 1;
  return nullptr;
}

bool PatternMatcher::IsWordAt(const CharSource& source, int32_t position) const {
  return table_->IsWord(static_cast<uint8_t>(source.GetChar(position)));
}

// Returns the position after the program from pc matches at p, or -1. Each call costs one step,
// and closures and back references also charge the bytes they consume.
int32_t PatternMatcher::Match(const CharSource& source, int pc, int32_t p, int32_t end) {
  if (--steps_left_ < 0) return -1;
  for (;;) {
    switch (program_[pc++]) {
      case OpEnd:
        return p;
      case OpChar:
        // Outside the text GetChar gives 0, which a compiled literal byte never equals.
        if (static_cast<uint8_t>(source.GetChar(p)) != program_[pc++]) return -1;
        ++p;
        break;
      case OpAny:
        if (p >= end) return -1;
        ++p;
        break;
      case OpClass: {
        const uint8_t c = static_cast<uint8_t>(source.GetChar(p));
        // Past the range end a 0 is the padding of the source, not a character.
        if (!ClassHas(program_ + pc, c) || (c == 0 && p >= end)) return -1;
        pc += kClassBytes;
        ++p;
        break;
      }
      case OpLineStart:
        if (p != search_start_) return -1;
        break;
      case OpLineEnd:
        if (p < end) return -1;
        break;
      case OpGroupStart:
        group_begin_[program_[pc++]] = p;
        break;
      case OpGroupEnd:
        group_end_[program_[pc++]] = p;
        break;
      case OpWordStart:
        // The search start counts as a word edge whatever lies before it; \< also needs a word
        // byte at p.
        if ((p != search_start_ && IsWordAt(source, p - 1)) || !IsWordAt(source, p)) return -1;
        break;
      case OpWordEnd:
        if (p == search_start_ || !IsWordAt(source, p - 1) || IsWordAt(source, p)) return -1;
        break;
      case OpBackRef: {
        const int n = program_[pc++];
        const int32_t begin = group_begin_[n];
        const int32_t stop = group_end_[n];
        // A group still open on this path has no text to repeat.
        if (begin < 0 || stop < begin) return -1;
        // The repeated text is charged against the step budget.
        steps_left_ -= stop - begin;
        for (int32_t k = begin; k < stop; ++k, ++p)
          if (source.GetChar(k) != source.GetChar(p)) return -1;
        break;
      }
      // The closure is greedy: it consumes the longest run of operand matches, then tries the rest
      // of the program from that length back to zero. OpAny jumps straight to end.
      case OpClosure: {
        const int32_t low = p;
        int operand_size;
        switch (program_[pc]) {
          case OpChar: {
            const uint8_t c = program_[pc + 1];
            while (p < end && static_cast<uint8_t>(source.GetChar(p)) == c) ++p;
            steps_left_ -= p - low;
            operand_size = 2;
            break;
          }
          case OpAny:
            if (p < end) p = end;
            operand_size = 1;
            break;
          case OpClass:
            while (p < end && ClassHas(program_ + pc + 1, static_cast<uint8_t>(source.GetChar(p)))) ++p;
            steps_left_ -= p - low;
            operand_size = kClassItemSize;
            break;
          default:
            return -1;
        }
        const int rest = pc + operand_size + 1;  // past the operand's OpEnd
        for (; p >= low && steps_left_ >= 0; --p) {
          const int32_t matched = Match(source, rest, p, end);
          if (matched >= 0) return matched;
        }
        return -1;
      }
      default:
        return -1;
    }
  }
}

// Returns 1 and sets group 0 to the match found between start and end, else 0. Groups are cleared
// first, so offsets from an earlier search never carry over.
int PatternMatcher::Search(const CharSource& source, int32_t start, int32_t end) {
  search_start_ = start;
  steps_left_ = step_limit_;
  ClearGroups();
  int32_t from = start;
  int32_t match_begin = start;
  int32_t match_end = -1;
  switch (program_[0]) {
    case OpEnd:
      return 0;
    case OpLineStart:
      match_end = Match(source, 0, start, end);
      break;
    case OpLineEnd:
      // A lone $ matches empty at end; with anything after it, or with end -1, nothing matches.
      if (program_[1] != OpEnd || end == -1) return 0;
      match_begin = match_end = end;
      break;
    // A leading literal lets the scan skip to its first occurrence before trying matches.
    case OpChar:
      while (from < end && static_cast<uint8_t>(source.GetChar(from)) != program_[1]) ++from;
      [[fallthrough]];
    default:
      for (int32_t p = from; p < end && steps_left_ >= 0; ++p) {
        match_end = Match(source, 0, p, end);
        if (match_end >= 0) {
          match_begin = p;
          break;
        }
      }
      break;
  }
  // If the budget ran out, the result is no match even when Match returned a position.
  if (match_end < 0 || steps_left_ < 0) return 0;
  group_begin_[0] = match_begin;
  group_end_[0] = match_end;
  return 1;
}

int PatternMatcher::Substitute(const CharSource& source, const char* templ, char* out,
                               size_t out_size) {
  // Needs a non-empty template and room for at least the terminator.
  if (templ == nullptr || *templ == 0 || out == nullptr || out_size == 0) return 0;
  size_t n = 0;
  for (const char* t = templ; *t != 0; ++t) {
    int group = -1;
    char c = *t;
    // & inserts the whole match and \n inserts group n; a backslash before anything else makes
    // that byte literal. For example, <&> after matching ab writes <ab>.
    if (c == '&') {
      group = 0;
    } else if (c == '\\' && t[1] >= '0' && t[1] <= '9') {
      group = *++t - '0';
    } else if (c == '\\' && t[1] != 0) {
      c = *++t;
    }
    if (group < 0) {
      // One byte is always kept for the terminator; running out truncates the output and returns
      // 0.
      if (n + 1 >= out_size) {
        out[n] = 0;
        return 0;
      }
      out[n++] = c;
      continue;
    }
    const int32_t begin = group_begin_[group];
    const int32_t stop = group_end_[group];
    // An unset or empty group inserts nothing.
    if (begin < 0 || stop <= begin) continue;
    for (int32_t p = begin; p < stop; ++p) {
      const char ch = source.GetChar(p);
      // A 0 byte inside the group means the text ended, so substitution fails.
      if (ch == 0 || n + 1 >= out_size) {
        out[n] = 0;
        return 0;
      }
      out[n++] = ch;
    }
  }
  out[n] = 0;
  return 1;
}

}  // namespace pravex
