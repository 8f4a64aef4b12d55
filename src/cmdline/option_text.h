// Small pieces shared by the option builders.
#pragma once

#include <string>
#include <vector>

class XmlNode;

namespace cmdline {

// Cuts text at every separator; n separators give n + 1 pieces (empty ones included).
std::vector<std::string> SplitAt(const std::string& text, char separator);

// A folder ending in "\" would escape the closing quote of "folder".
std::string DoubleTrailingBackslash(const std::string& folder);

// The memory model switch from the DSTType of the element (null: small).
std::string ModelSwitch(const XmlNode* element);

// Def and Inc of one settings level, added to what the levels before it gave: each
// non-empty Def followed by a blank, each non-empty Inc followed by "|".
void GatherDefinitionsAndIncludes(const XmlNode* section, std::string* definitions,
                                  std::string* includes);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cmdline
