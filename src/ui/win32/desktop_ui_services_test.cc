#include "ui/win32/desktop_ui_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::win32::ChosenFiles;
using ui::win32::FileDialogFilter;

// A wide text with the zeros inside it, as long as the literal.
template <size_t N>
std::wstring WithZeros(const wchar_t (&text)[N]) {
  return std::wstring(text, N - 1);
}

TEST(DesktopUiServices, FilterBarsBecomeZerosEndedByTwo) {
  struct Case {
    std::string gbk;
    std::wstring wide;
  };
  const Case cases[] = {
      {"All Files (*.*)|*.*|", WithZeros(L"All Files (*.*)\0*.*\0\0\0")},
      {"C 文件|*.c;*.h||", WithZeros(L"C 文件\0*.c;*.h\0\0\0\0")},
      {"", WithZeros(L"\0\0")},
  };
  for (const Case& c : cases) EXPECT_EQ(FileDialogFilter(c.gbk), c.wide) << c.gbk;
}

TEST(DesktopUiServices, ChosenFilesSingleAndSeveral) {
  EXPECT_EQ(ChosenFiles(L"C:\\w\\main.c\0"), std::vector<std::string>{"C:\\w\\main.c"});
  // Several: the folder first, then each name; a folder at a drive's root ends in "\".
  const wchar_t several[] = L"C:\\工程\0a.c\0b.c\0";
  EXPECT_EQ(ChosenFiles(several),
            (std::vector<std::string>{"C:\\工程\\a.c", "C:\\工程\\b.c"}));
  const wchar_t at_root[] = L"C:\\\0a.c\0b.c\0";
  EXPECT_EQ(ChosenFiles(at_root), (std::vector<std::string>{"C:\\a.c", "C:\\b.c"}));
  EXPECT_TRUE(ChosenFiles(L"").empty());
}

}  // namespace
