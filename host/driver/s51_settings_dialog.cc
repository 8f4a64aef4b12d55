/*
 * Shows an s51 option text as three editable fields and rebuilds the text when OK is pressed.
 * OnInitDialog splits settings_ into words and takes the value of "-t" as the CPU type. It takes
 * the value of "-X" as the crystal, converted to MHz through CrystalMhz and FrequencyHz, and keeps
 * every other word, in order, for the further-options field. OnOK checks the crystal, then writes
 * "-t CPU", " -X <crystal>M" and the other options back into settings_. A cancel leaves settings_
 * exactly as it came in.
 */
#include "host/driver/s51_settings_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <vector>

#include "ui/framework/ui_services.h"

namespace s51 {
namespace {

// The drop list offers these types in this order; OnInitDialog appends a type the text names that
// is not among them.
const char* const kCpuTypes[] = {"8051", "8052", "8031", "8032", "C52", "DS390"};

res::DialogTemplate MakeTemplate() {
  using namespace res;
  DialogTemplate d{4200, "s51 仿真器设置", 240, 110, {}};
  auto& c = d.controls;
  c.push_back(Label("CPU 类型:", 7, 9, 60));
  c.push_back(DropList(SettingsDialog::kCpuType, 70, 7, 80,
                       std::vector<std::string>(std::begin(kCpuTypes), std::end(kCpuTypes))));
  c.push_back(Label("晶振(MHz):", 7, 27, 60));
  c.push_back(Edit(SettingsDialog::kCrystal, 70, 25, 80));
  c.push_back(Label("其它选项:", 7, 45, 60));
  c.push_back(Edit(SettingsDialog::kOther, 70, 43, 160));
  c.push_back(Text(SettingsDialog::kProject, "", 7, 63, 226));
  c.push_back(Button(kIdOkButton, "确定", 120, 88, 50, kDefault));
  c.push_back(Button(kIdCancelButton, "取消", 180, 88, 50));
  return d;
}

// Splits on any whitespace, so runs of spaces and tabs collapse and an empty text gives no words.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Hz of a frequency text: a number, then "k" or "M" for kHz or MHz; 0 when it is none.
double FrequencyHz(const std::string& text) {
  // strtod reads the leading number and leaves end just after it, so for "11.0592M" the rest is
  // "M". No digits at all, or a value of zero or less, gives 0.
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || value <= 0) return 0;
  // The rest must be empty (plain Hz) or exactly one of k, K, M, m; "12x" or "24MHz" gives 0.
  std::string unit = end;
  if (unit.empty()) return value;
  if (unit == "k" || unit == "K") return value * 1e3;
  if (unit == "M" || unit == "m") return value * 1e6;
  return 0;
}

}  // namespace

const res::DialogTemplate& SettingsDialog::Template() {
  // A function-local static is built on the first call and lives until exit, so the pointer each
  // dialog's base keeps stays valid.
  static const res::DialogTemplate dialog = MakeTemplate();
  return dialog;
}

std::string CrystalMhz(const std::string& option_value) {
  double hz = FrequencyHz(option_value);
  if (hz <= 0) return "";
  char text[32];
  // "%g" keeps up to six significant digits and drops trailing zeros. "11059200" is 11059200 Hz,
  // which prints as "11.0592"; "32768k" is 32768000 Hz, which prints as "32.768".
  std::snprintf(text, sizeof text, "%g", hz / 1e6);
  return text;
}

SettingsDialog::SettingsDialog(std::string settings, std::string project_path)
    : Dialog(&Template()), settings_(std::move(settings)), project_path_(std::move(project_path)) {}

bool SettingsDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // With no "-t" word the drop list starts on 8051.
  std::string cpu = "8051", crystal, other;
  std::vector<std::string> words = Words(settings_);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // rfind(x, 0) == 0 is a prefix test, so "-t8052", "-t" alone and any other word starting with
    // "-t" or "-X" all match.
    bool type = word.rfind("-t", 0) == 0, clock = word.rfind("-X", 0) == 0;
    // An attached value is the rest of the word. Otherwise ++i takes the next word, so it is not
    // read again as an option, and a trailing "-t" gets "". A later "-t" or "-X" overwrites an
    // earlier one, and a crystal that is not a frequency becomes "".
    if (type || clock) {
      // "-t 8052" and "-t8052" alike.
      std::string value = word.size() > 2 ? word.substr(2) : (i + 1 < words.size() ? words[++i] : "");
      (type ? cpu : crystal) = type ? value : CrystalMhz(value);
      continue;
    }
    // Other words are joined with single spaces in their original order.
    other += (other.empty() ? "" : " ") + word;
  }
  // The CPU is added to the list first, so SetCurSel finds it and OK writes it back unchanged.
  if (FindStringExact(kCpuType, cpu) < 0) AddString(kCpuType, cpu);
  SetCurSel(kCpuType, FindStringExact(kCpuType, cpu));
  SetDlgItemText(kCrystal, crystal);
  SetDlgItemText(kOther, other);
  SetDlgItemText(kProject, "工程: " + project_path_);
  return true;
}

void SettingsDialog::OnOK() {
  std::string crystal = GetDlgItemText(kCrystal);
  // An empty crystal is allowed and leaves "-X" out. Any other text must parse as a frequency, or
  // the dialog stays open with settings_ untouched.
  if (!crystal.empty() && FrequencyHz(crystal) <= 0) {
    ui::CurrentUiServices().MessageBox("晶振频率无效：" + crystal, "s51", ui::MessageButtons::kOk,
                                       ui::MessageIcon::kExclamation);
    SetFocus(kCrystal);
    return;
  }
  // For "DS390", "24" and "--xram-size 1024" this builds "-t DS390 -X 24M --xram-size 1024". The
  // field holds MHz, hence the added "M".
  std::string text = "-t " + GetDlgItemText(kCpuType);
  if (!crystal.empty()) text += " -X " + crystal + "M";
  std::string other = GetDlgItemText(kOther);
  if (!other.empty()) text += " " + other;
  settings_ = text;
  EndDialog(ui::kIdOk);
}

}  // namespace s51
