#include "ui/controls/numeric_input.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ui/framework/dialog.h"
#include "ui/framework/ui_services.h"

namespace ui {

namespace {

constexpr uint32_t kRejectedBits = 0x84291618u;

std::string FormatFloat(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%1.4f", static_cast<double>(value));
  return buffer;
}

}  // namespace

float RejectedFloat() {
  float value;
  std::memcpy(&value, &kRejectedBits, sizeof value);
  return value;
}

bool IsRejectedFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == kRejectedBits;
}

float CheckFloatInput(Dialog& dialog, int edit_id, float previous) {
  // The field is read into a 100-byte buffer.
  std::string text = dialog.GetDlgItemText(edit_id).substr(0, 99);
  float value = 0;
  // A clock of zero, below zero or beyond any number would be stored and handed to the
  // simulator; it is refused like a text that is no number.
  bool number = std::sscanf(text.c_str(), "%f", &value) == 1;
  if (!number || !std::isfinite(value) || value <= 0.0f) {
    UiServices& services = CurrentUiServices();
    services.Beep(MessageIcon::kExclamation);
    services.MessageBox("您输入了一个无效浮点数!\n该数据将被恢复.\n例子: 1.234\n", "无效浮点数",
                        MessageButtons::kOk, MessageIcon::kStop);
    dialog.SetDlgItemText(edit_id, FormatFloat(previous));
    return RejectedFloat();
  }
  if (value <= 1000.0f) {
    dialog.SetDlgItemText(edit_id, FormatFloat(value));
    return value;
  }
  dialog.SetDlgItemText(edit_id, FormatFloat(previous));
  return RejectedFloat();
}

std::string NormaliseAddress(const std::string& text) {
  if (text.empty()) return "";
  int value = 0;
  // Only white space ends the scan before any conversion (EOF), which keeps the 0.
  if (std::sscanf(text.c_str(), "%i", &value) == 0) {
    CurrentUiServices().MessageBox("您输入的数值含有非法字符", "提示", MessageButtons::kOk,
                                   MessageIcon::kNone);
    return "";
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%04x", static_cast<unsigned>(value));
  return buffer;
}

}  // namespace ui
