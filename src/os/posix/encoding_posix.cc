#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <string>

#include "os/encoding.h"

namespace os {
namespace {

// Converts with iconv; a byte sequence that does not convert becomes one '?' and conversion
// goes on, so a stray byte in tool output never loses the rest of the line.
std::string Convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string result;
  std::string input(text);
  char* in = input.data();
  size_t in_left = input.size();
  char buffer[1024];
  while (in_left > 0) {
    char* out = buffer;
    size_t out_left = sizeof buffer;
    size_t rc = ::iconv(cd, &in, &in_left, &out, &out_left);
    result.append(buffer, static_cast<size_t>(out - buffer));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      result += '?';
      ++in;  // skip the offending byte (EILSEQ) or the incomplete tail (EINVAL)
      --in_left;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* out = buffer;
  size_t out_left = sizeof buffer;
  ::iconv(cd, nullptr, nullptr, &out, &out_left);
  result.append(buffer, static_cast<size_t>(out - buffer));
  ::iconv_close(cd);
  return result;
}

std::string TerminalCharset() {
  // Asks the user's locale without changing the process's global locale.
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return "UTF-8";
  std::string charset = ::nl_langinfo_l(CODESET, locale);
  ::freelocale(locale);
  // The C locale names plain ASCII, which cannot show Chinese at all.
  if (charset.empty() || charset == "ANSI_X3.4-1968" || charset == "ASCII") return "UTF-8";
  return charset;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }

bool TerminalToGbk(std::string_view text, std::string* gbk) {
  static const std::string charset = TerminalCharset();
  iconv_t cd = ::iconv_open("GBK", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input(text);
  char* in = input.data();
  size_t in_left = input.size();
  gbk->assign(input.size() * 2 + 4, '\0');
  char* out = gbk->data();
  size_t out_left = gbk->size();
  size_t rc = ::iconv(cd, &in, &in_left, &out, &out_left);
  bool whole = rc != static_cast<size_t>(-1) && in_left == 0 &&
               ::iconv(cd, nullptr, nullptr, &out, &out_left) != static_cast<size_t>(-1);
  ::iconv_close(cd);
  gbk->resize(gbk->size() - out_left);
  return whole;
}

std::string GbkToTerminal(std::string_view gbk) {
  static const std::string charset = TerminalCharset();
  return Convert(charset.c_str(), "GBK", gbk);
}

std::string TerminalToGbk(std::string_view text) {
  static const std::string charset = TerminalCharset();
  return Convert("GBK", charset.c_str(), text);
}

}  // namespace os
