// Conversions of the plug-in's GBK texts. Bytes that do not convert become '?'.
#pragma once

#include <string>
#include <string_view>

namespace os {

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
// To the character set of the user's locale; UTF-8 when the locale names none.
std::string GbkToTerminal(std::string_view gbk);
// From the user's terminal (its locale's character set, UTF-8 when it names none) to GBK;
// false when a character has no GBK form: such a name is refused, never stored half-converted.
bool TerminalToGbk(std::string_view text, std::string* gbk);
// From the character set of the user's locale (what was typed on the command line).
std::string TerminalToGbk(std::string_view text);

}  // namespace os
