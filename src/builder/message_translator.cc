#include "builder/message_translator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "os/paths.h"
#include "regex/pattern_matcher.h"

namespace pravex {

namespace {

constexpr char kAssemblerError[] = "?ASxxxx-Error-<";

bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads whitespace-separated words the way "%s" and "%d" do, but cuts every word to
// the buffer it goes into.
class WordScanner {
 public:
  explicit WordScanner(const std::string& text) : text_(text) {}

  bool Word(char* out, size_t size) {
    SkipSpace();
    if (pos_ >= text_.size()) return false;
    size_t n = 0;
    for (; pos_ < text_.size() && !IsScanSpace(text_[pos_]); ++pos_)
      if (n + 1 < size) out[n++] = text_[pos_];
    out[n] = 0;
    return true;
  }

  bool Number(int& value) {
    SkipSpace();
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+'))
      negative = text_[pos_++] == '-';
    const size_t first_digit = pos_;
    long long v = 0;
    for (; pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; ++pos_)
      v = std::min<long long>(v * 10 + (text_[pos_] - '0'), 0x7fffffffLL);
    if (pos_ == first_digit) return false;
    value = static_cast<int>(negative ? -v : v);
    return true;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && IsScanSpace(text_[pos_])) ++pos_;
  }
  const std::string& text_;
  size_t pos_ = 0;
};

// "?ASxxxx-Error-<o> in line 25 of test.asm" becomes "test.asm(25):?ASxxxx-Error-<o>" on
// a line of its own. A line that does not have that shape is left as it is.
void RewriteAssemblerError(std::string& line) {
  char code[50];
  char filler[10];
  char file[260];
  int number = 0;
  WordScanner scan(line);
  if (!scan.Word(code, sizeof code) || !scan.Word(filler, sizeof filler) ||
      !scan.Word(filler, sizeof filler) || !scan.Number(number) ||
      !scan.Word(filler, sizeof filler) || !scan.Word(file, sizeof file))
    return;
  char rewritten[sizeof file + sizeof code + 16];
  std::snprintf(rewritten, sizeof rewritten, "%s(%d):%s\n", file, number, code);
  line = rewritten;
}

// Lower-cases ASCII letters only; the trail byte of a GBK character can look like an
// upper-case letter and must keep its value.
void ToLowerKeepingGbk(std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < line.size()) {
      const auto trail = static_cast<unsigned char>(line[i + 1]);
      if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
        ++i;
        continue;
      }
    }
    if (c >= 'A' && c <= 'Z') line[i] = static_cast<char>(c + ('a' - 'A'));
  }
}

// Where a relative name can begin: the line's start, or after a blank, a quote or a bracket.
// Anywhere else "..\\" and ".\\" belong to a longer name or to the text around it.
bool StartsName(const std::string& line, size_t at) {
  if (at == 0) return true;
  switch (line[at - 1]) {
    case ' ': case '\t': case '\'': case '"': case '`':
    case '(': case '[': case '{': case '<': case '=': case ',':
      return true;
    default:
      return false;
  }
}

size_t FindNameStart(const std::string& line, const char* prefix) {
  for (size_t at = line.find(prefix); at != std::string::npos; at = line.find(prefix, at + 1)) {
    if (StartsName(line, at)) return at;
  }
  return std::string::npos;
}

bool Contains(const std::string& text, const char* word) {
  return *word != 0 && text.find(word) != std::string::npos;
}

}  // namespace

MessageTranslator::MessageTranslator(const char* text, int32_t length, std::string base_folder,
                                     size_t initial_capacity)
    : input_(text),
      input_length_(text != nullptr && length > 0 ? length : 0),
      table_(true),
      base_folder_(std::move(base_folder)) {
  output_.reserve(initial_capacity);
  // The output is handed on as NUL-terminated text, so a NUL in a tool's output would cut
  // off everything after it; it becomes a blank.
  if (input_length_ > 0 && std::memchr(input_, 0, static_cast<size_t>(input_length_)) != nullptr) {
    without_nul_.assign(input_, static_cast<size_t>(input_length_));
    std::replace(without_nul_.begin(), without_nul_.end(), '\0', ' ');
    input_ = without_nul_.data();
  }
}

char MessageTranslator::GetChar(int32_t position) const {
  if (position < 0 || position >= input_length_) return 0;
  return input_[position];
}

void MessageTranslator::FixFileNames(std::string& line, const std::string& base_folder) {
  std::replace(line.begin(), line.end(), '/', '\\');
  // The name is resolved where it stands; the text before it ("at 1: error 258: Failed to
  // open input file '") stays.
  const size_t up = FindNameStart(line, "..\\");
  if (up != std::string::npos) {
    // Dropping the last character first keeps a trailing "\" from counting as the cut.
    std::string parent = base_folder.empty() ? std::string() : base_folder.substr(0, base_folder.size() - 1);
    const size_t slash = os::LastSeparator(parent);
    if (slash != std::string::npos) parent.erase(slash + 1);
    std::string rest = line.substr(up + 3);
    // Each further "..\" right after the first climbs one more folder; left in place it
    // would be taken for ".\" below and land the name in the project folder itself.
    while (rest.compare(0, 3, "..\\") == 0) {
      const size_t upper =
          parent.size() > 1 ? os::LastSeparator(std::string_view(parent).substr(0, parent.size() - 1)) : std::string::npos;
      if (upper != std::string::npos) parent.erase(upper + 1);
      rest.erase(0, 3);
    }
    line = line.substr(0, up) + parent + rest;
  }
  const size_t here = FindNameStart(line, ".\\");
  if (here != std::string::npos) line = line.substr(0, here) + base_folder + line.substr(here + 1);
}

void MessageTranslator::Append(const std::string& line) {
  const size_t needed = output_.size() + line.size() + 1;
  if (needed > output_.capacity() + 1) output_.reserve(needed - 1);
  output_ += line;
}

bool MessageTranslator::TranslateLine(const CharSource& source, int32_t begin, int32_t end,
                                      int32_t search_end, PatternMatcher& message,
                                      const char* replacement, const char* error_word,
                                      const char* warning_word) {
  std::string line;
  try {
    std::string work(static_cast<size_t>(end - begin) + 1024, '\0');
    const bool matched = message.Search(source, begin, search_end) == 1;
    if (matched && message.Substitute(source, replacement, work.data(), work.size()) == 1) {
      line = work.c_str();
    } else {
      line.reserve(static_cast<size_t>(end - begin));
      for (int32_t p = begin; p < end; ++p) line += source.GetChar(p);
      if (!matched && line.find(kAssemblerError) != std::string::npos) RewriteAssemblerError(line);
    }
    FixFileNames(line, base_folder_);
    ToLowerKeepingGbk(line);
    Append(line);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (Contains(line, error_word) || Contains(line, "error"))
    ++error_count_;
  else if (Contains(line, warning_word) || Contains(line, "warning"))
    ++warning_count_;
  else if (Contains(line, "open"))
    ++error_count_;
  return true;
}

bool MessageTranslator::Translate(const char* line_pattern, const char* message_pattern,
                                  const char* replacement, const char* error_word,
                                  const char* warning_word) {
  if (line_pattern == nullptr || message_pattern == nullptr || replacement == nullptr ||
      error_word == nullptr || warning_word == nullptr)
    return false;
  PatternMatcher line(table_);
  PatternMatcher message(table_);
  if (line.Compile(line_pattern, static_cast<int32_t>(std::strlen(line_pattern)), true, true) ||
      message.Compile(message_pattern, static_cast<int32_t>(std::strlen(message_pattern)), true,
                      true))
    return false;

  int32_t next = 0;
  while (next < input_length_ && line.Search(*this, next, input_length_) == 1) {
    const int32_t begin = line.GroupBegin(0);
    const int32_t end = line.GroupEnd(0);
    if (end <= next) return false;  // an empty line match would never advance
    if (!TranslateLine(*this, begin, end, input_length_, message, replacement, error_word,
                       warning_word))
      return false;
    next = end;
    if (next >= input_length_) return true;
  }
  if (next >= input_length_) return false;

  // The output ended inside a line. It may be the very error that failed the build, so it
  // is translated like a complete line rather than dropped.
  std::string last(input_ + next, static_cast<size_t>(input_length_ - next));
  last += '\n';
  const BufferCharSource source(last.data(), static_cast<int32_t>(last.size()));
  const auto size = static_cast<int32_t>(last.size());
  TranslateLine(source, 0, size, size, message, replacement, error_word, warning_word);
  return false;
}

ToolMessages TranslateToolOutput(const char* text, int32_t length, const std::string& project_folder) {
  ToolMessages result;
  if (text == nullptr || length < 1) return result;
  MessageTranslator translator(text, length, project_folder);
  translator.Translate("^[^\n]*\n", "^([^\n]*[^0-9]):([0-9]+)(:[^\n]*\n)", "\\1(\\2)\\3", "error:",
                       "warning:");
  result.text = translator.Output();
  result.errors = translator.ErrorCount();
  result.warnings = translator.WarningCount();
  return result;
}

}  // namespace pravex
