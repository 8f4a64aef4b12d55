/*
 * Small stateless text helpers shared by the compiler and linker option builders, so callers may
 * use them in any order.
 */
#include "cmdline/option_text.h"

#include <cstdarg>
#include <cstdio>

#include "abi/xml_node.h"
#include "os/paths.h"

namespace cmdline {

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  // Splitting "a||b" at '|' gives "a", "" and "b"; a text without the separator, or an empty one,
  // gives one piece.
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, begin)) {
    pieces.push_back(text.substr(begin, at - begin));
    begin = at + 1;
  }
  pieces.push_back(text.substr(begin));
  return pieces;
}

std::string DoubleTrailingBackslash(const std::string& folder) {
  // A folder whose last separator is its final character gets one more backslash: "C:\b\" becomes
  // "C:\b\\", so the quote after it stays a quote.
  if (!folder.empty() && os::LastSeparator(folder) == folder.size() - 1) return folder + '\\';
  return folder;
}

std::string ModelSwitch(const XmlNode* element) {
  // DSTType values other than 1 to 3, or a missing element, select the small model.
  int32_t model = element ? element->GetAttributeInt("DSTType", 0) : 0;
  switch (model) {
    case 1: return " --model-medium";
    case 2: return " --model-large";
    case 3: return " --model-flat24";
    default: return " --model-small";
  }
}

void GatherDefinitionsAndIncludes(const XmlNode* section, std::string* definitions,
                                  std::string* includes) {
  // Null or empty values add nothing, so a level without them leaves no stray blank or empty "|"
  // piece.
  if (const char* def = section->GetAttribute("Def"); def != nullptr && *def != '\0') {
    *definitions += def;
    *definitions += ' ';
  }
  if (const char* inc = section->GetAttribute("Inc"); inc != nullptr && *inc != '\0') {
    *includes += inc;
    *includes += '|';
  }
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The first vsnprintf only measures, and it uses up its va_list. It therefore gets a copy, and
  // args stays fresh for the second pass.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string result;
  if (length > 0) {
    // One extra byte holds the terminating null that vsnprintf writes and is trimmed afterwards. A
    // length of 0, or an error, gives an empty string.
    result.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(result.data(), result.size(), format, args);
    result.resize(static_cast<size_t>(length));
  }
  va_end(args);
  return result;
}

}  // namespace cmdline
