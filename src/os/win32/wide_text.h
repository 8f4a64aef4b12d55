// The code-page boundary of the Windows build: the plug-in speaks GBK (code page 936), the
// system's wide calls speak UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace os {

inline constexpr unsigned kGbkCodePage = 936;

// Bytes that are not GBK become U+FFFD.
std::wstring GbkToWide(std::string_view gbk);
// Characters GBK cannot hold become '?'.
std::string WideToGbk(std::wstring_view wide);

}  // namespace os
