#pragma once

#include <cstdint>
#include <string>

#include "regex/char_class_table.h"
#include "regex/char_source.h"

namespace pravex {

class PatternMatcher;

// Rewrites a block of tool output, line by line, into the form the host's output window
// understands ("file(line): text"), makes relative file names absolute and counts error
// and warning lines. One translator per block of output.
class MessageTranslator : public CharSource {
 public:
  // text is not owned and need not be NUL-terminated; base_folder has no trailing "\".
  MessageTranslator(const char* text, int32_t length, std::string base_folder,
                    size_t initial_capacity = 2048);

  // Returns true when the input ended exactly at a line end. A last line without a line
  // end is still translated and counted, as if it had one.
  bool Translate(const char* line_pattern, const char* message_pattern, const char* replacement,
                 const char* error_word, const char* warning_word);

  // Turns "/" into "\" and resolves the first name that begins with "..\" or ".\" (at the
  // line's start or after a blank, quote or bracket) against base_folder, in place.
  static void FixFileNames(std::string& line, const std::string& base_folder);

  char GetChar(int32_t position) const override;

  const std::string& Output() const { return output_; }
  int32_t ErrorCount() const { return error_count_; }
  int32_t WarningCount() const { return warning_count_; }

 private:
  // Translates the line [begin, end) of source, which ends with its newline, and appends it.
  bool TranslateLine(const CharSource& source, int32_t begin, int32_t end, int32_t search_end,
                     PatternMatcher& message, const char* replacement,
                     const char* error_word, const char* warning_word);
  void Append(const std::string& line);

  const char* input_;
  int32_t input_length_;
  std::string output_;  // capacity grows only when a line does not fit
  CharClassTable table_;
  int32_t warning_count_ = 0;
  int32_t error_count_ = 0;
  std::string base_folder_;
  std::string without_nul_;  // the input with NULs made blanks, when it held any
};

struct ToolMessages {
  std::string text;
  int errors = 0;
  int warnings = 0;
};

// Runs the translator with the fixed arguments the build uses: line pattern "^[^\n]*\n",
// message pattern "^([^\n]*[^0-9]):([0-9]+)(:[^\n]*\n)", template "\1(\2)\3", "error:",
// "warning:". A null text or a length below 1 yields an empty result. Whether output is
// translated at all (the build skips it when the project path has no folder) is the
// caller's decision.
ToolMessages TranslateToolOutput(const char* text, int32_t length, const std::string& project_folder);

}  // namespace pravex
