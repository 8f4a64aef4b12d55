#include "ui/win32/in_memory_template.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/win32/windows_api.h"

namespace {

// The loader reads the template the way the system's own resources are read; a control row
// that lands on the wrong boundary shifts every control after it, so each row is checked
// where the loader will look for it.
TEST(InMemoryTemplate, RowsStandWhereTheLoaderReadsThem) {
  res::DialogTemplate dialog{77, "输出", 200, 100, {}};
  dialog.controls.push_back(res::Label("文件夹:", 7, 8, 40));
  dialog.controls.push_back(res::Edit(1066, 50, 8, 100, res::kReadOnly));
  dialog.controls.push_back(res::Check(1070, "调试", 7, 30, 60, res::kHidden | res::kGroup));
  dialog.controls.push_back(res::DropList(1144, 7, 50, 80, {"a", "b"}));
  std::vector<uint32_t> bytes =
      ui::win32::BuildDialogTemplate(dialog, ui::win32::TemplateUse::kModal);
  const auto* base = reinterpret_cast<const uint8_t*>(bytes.data());
  auto word = [&](size_t at) { return *reinterpret_cast<const uint16_t*>(base + at); };
  auto dword = [&](size_t at) { return *reinterpret_cast<const uint32_t*>(base + at); };
  ASSERT_EQ(word(0), 1);
  ASSERT_EQ(word(2), 0xFFFF);
  EXPECT_TRUE(dword(12) & DS_SETFONT);
  EXPECT_EQ(word(16), 4);  // controls
  EXPECT_EQ(word(22), 200);
  EXPECT_EQ(word(24), 100);
  // Caption after the empty menu and class.
  size_t at = 30;
  std::wstring caption(reinterpret_cast<const wchar_t*>(base + at));
  EXPECT_EQ(caption, L"输出");
  at += (caption.size() + 1) * 2;
  at += 2 + 2 + 1 + 1;  // size, weight, italic, character set
  at += (std::wstring(reinterpret_cast<const wchar_t*>(base + at)).size() + 1) * 2;
  struct Row {
    uint32_t id;
    uint16_t atom;
    uint32_t must;
    uint32_t must_not;
    const wchar_t* text;
  };
  const Row rows[] = {
      {0xFFFFFFFF, 0x0082, WS_VISIBLE, 0, L"文件夹:"},
      {1066, 0x0081, WS_VISIBLE | ES_READONLY | WS_TABSTOP, ES_MULTILINE, L""},
      {1070, 0x0080, WS_GROUP | BS_AUTOCHECKBOX, WS_VISIBLE, L"调试"},
      {1144, 0x0085, WS_VISIBLE | CBS_DROPDOWNLIST, 0, L""},
  };
  for (const Row& row : rows) {
    at = (at + 3) & ~size_t{3};
    uint32_t style = dword(at + 8);
    EXPECT_EQ(style & row.must, row.must) << row.id;
    EXPECT_EQ(style & row.must_not, 0u) << row.id;
    EXPECT_EQ(dword(at + 20), row.id);
    EXPECT_EQ(word(at + 24), 0xFFFF);
    EXPECT_EQ(word(at + 26), row.atom) << row.id;
    std::wstring text(reinterpret_cast<const wchar_t*>(base + at + 28));
    EXPECT_EQ(text, row.text) << row.id;
    at += 28 + (text.size() + 1) * 2 + 2;
  }
  // Nothing after the last row but the padding to a whole double word.
  EXPECT_LE(bytes.size() * 4 - at, 3u);
}

}  // namespace
