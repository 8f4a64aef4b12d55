// GBK conversions through the system's code-page tables, so that the plug-in converts exactly
// as a Chinese Windows does.
#include <windows.h>

#include <string>

#include "os/encoding.h"
#include "os/win32/wide_text.h"

namespace os {
namespace {

std::wstring ToWide(unsigned code_page, std::string_view text) {
  if (text.empty()) return {};
  int size = ::MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0);
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    ::MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
  }
  return wide;
}

std::string FromWide(unsigned code_page, std::wstring_view wide) {
  if (wide.empty()) return {};
  // The UTF-8 code page refuses a default character; UTF-16 always converts to it.
  const char* fallback = code_page == CP_UTF8 ? nullptr : "?";
  int size = ::WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                   nullptr, 0, fallback, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    ::WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          size, fallback, nullptr);
  }
  return text;
}

// A byte sequence the source code page cannot read became U+FFFD; it reads as '?' in every
// result, as on POSIX, so a stray byte never loses the rest of the line.
std::wstring MarkUnreadable(std::wstring wide) {
  for (wchar_t& c : wide) {
    if (c == 0xFFFD) c = L'?';
  }
  return wide;
}

}  // namespace

std::wstring GbkToWide(std::string_view gbk) { return ToWide(kGbkCodePage, gbk); }

std::string WideToGbk(std::wstring_view wide) { return FromWide(kGbkCodePage, wide); }

std::string GbkToUtf8(std::string_view gbk) {
  return FromWide(CP_UTF8, MarkUnreadable(ToWide(kGbkCodePage, gbk)));
}

std::string Utf8ToGbk(std::string_view utf8) {
  return FromWide(kGbkCodePage, MarkUnreadable(ToWide(CP_UTF8, utf8)));
}

// A Chinese Windows console shows the ANSI code page, which is GBK already.
std::string GbkToTerminal(std::string_view gbk) { return std::string(gbk); }

std::string TerminalToGbk(std::string_view text) { return std::string(text); }

}  // namespace os
