// The pattern engine: after two bytes that choose the compile flags come the pattern, a NUL,
// a replacement template, a NUL and the text (patterns hold newlines, so NUL separates).
#include <cstddef>
#include <cstdint>
#include <string>

#include "regex/char_class_table.h"
#include "regex/char_source.h"
#include "regex/pattern_matcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const pravex::CharClassTable table(true);
  if (size < 2) return 0;
  const bool case_sensitive = data[0] & 1;
  const bool posix = data[1] & 1;
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t line = rest.find('\0');
  std::string pattern = rest.substr(0, line);
  rest = line == std::string::npos ? "" : rest.substr(line + 1);
  line = rest.find('\0');
  std::string templ = rest.substr(0, line);
  std::string text = line == std::string::npos ? "" : rest.substr(line + 1);

  pravex::PatternMatcher matcher(table);
  // Any bound shows whether the bound holds; a small one keeps runaway inputs quick.
  matcher.set_step_limit(int64_t{1} << 16);
  if (matcher.Compile(pattern.c_str(), static_cast<int32_t>(pattern.size()), case_sensitive,
                      posix) != nullptr) {
    return 0;
  }
  const pravex::BufferCharSource source(text.data(), static_cast<int32_t>(text.size()));
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t start = 0; start <= length; start += 1 + length / 4) {
    if (matcher.Search(source, start, length) == 1) {
      std::string out(text.size() * 10 + templ.size() * 2 + 16, '\0');
      matcher.Substitute(source, templ.c_str(), out.data(), out.size());
    }
  }
  return 0;
}
