/*
 * Runs a property page for one build configuration. It clones the configuration element and shows
 * device facts taken from the device's CPU property. It edits the clock, the data model list and
 * six address regions against the clone. Clock and model edits go into the clone as they happen,
 * while region texts live only in the fields and address_ until apply. Apply refuses a length
 * without a start, any region reaching past 65535 and any two overlapping data regions; only then
 * does it join the regions into CodeSTR and DataSTR, swap the clone into the session and report
 * level 2 after a data model change, else 1.
 */
#include "ui/pages/target_page.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "project/project_session.h"
#include "abi/xml_node.h"
#include "ui/controls/numeric_input.h"
#include "ui/framework/property_sheet.h"
#include "ui/framework/ui_services.h"

namespace {

// Six "-1" fields: SplitRegions shows each as an empty field, and JoinRegions writes "-1" back for
// each empty one.
constexpr char kNoRegions[] = "-1,-1#-1,-1#-1,-1";
// Room for one region text; longer ones are cut rather than spill into the next field.
constexpr int kFieldSize = 64;

// snprintf cuts an overlong text instead of overrunning the buffer; "%4f" keeps six decimals, so
// 11.0592 gives "11.059200".
std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Reads "%i" as the dialogs do: empty or no number reads 0.
uint32_t ReadNumber(const std::string& text) {
  int value = 0;
  // %i also reads a "0x" prefix as hexadecimal and a leading 0 as octal: "0x800" reads 2048 and
  // "010" reads 8.
  std::sscanf(text.c_str(), "%i", &value);
  return static_cast<uint32_t>(value);
}

// Splits "s,l#s,l#s,l" into texts[0..5]; fields the text does not reach keep their value.
void SplitRegions(const char* value, std::string* texts) {
  char parts[6][kFieldSize] = {};
  // Each %63 leaves room for the terminator in a 64-byte part, and read counts the parts taken up
  // to the first mismatch. For example, "0,0x8000#-1,-1#-1,-1" reads 6, giving "0", "0x8000" and
  // four empty texts.
  int read = std::sscanf(value, "%63[^,],%63[^#]#%63[^,],%63[^#]#%63[^,],%63s", parts[0],
                         parts[1], parts[2], parts[3], parts[4], parts[5]);
  for (int i = 0; i < read; ++i) texts[i] = std::strcmp(parts[i], "-1") == 0 ? "" : parts[i];
}

// An even index is followed by "," (start to length) and an odd one by "#" (next region):
// {"0","0x8000","","","",""} gives "0,0x8000#-1,-1#-1,-1".
std::string JoinRegions(const std::string* texts) {
  std::string out;
  for (int i = 0; i < 6; ++i) {
    out += texts[i].empty() ? "-1" : texts[i];
    if (i < 5) out += (i % 2 == 0) ? "," : "#";
  }
  return out;
}

}  // namespace

CTargetPage::CTargetPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  // f follows address_ order. For example, f=7 is row 3, column 1, which is the length of data #0;
  // the kill-focus lambda keeps f so that only that field is normalised.
  for (int f = 0; f < 12; ++f) {
    int id = kRegionIds[f / 2][f % 2];
    // Any typed change marks the page modified, so OnApply will store the regions.
    On(ui::Notification::kChange, id, [this] { MarkModified(); });
    On(ui::Notification::kKillFocus, id, [this, f] { OnAddressKillFocus(f); });
  }
  On(ui::Notification::kKillFocus, kClock, [this] { OnClockKillFocus(); });
  On(ui::Notification::kSelChange, kDataModel, [this] { OnDataModelChange(); });
}

CTargetPage::~CTargetPage() = default;

void CTargetPage::SetUp(XmlNode* configuration) {
  live_ = configuration;
  // live_ is kept only to be replaced at apply, and every edit goes to the clone. With no
  // configuration, copy_ stays empty and each use of it is skipped.
  copy_.reset(configuration ? configuration->Clone() : nullptr);
}

void CTargetPage::DoDataExchange(ui::DataExchange& dx) {
  // Binds the twelve fields to address_ in the same order the constructor's f uses.
  for (int f = 0; f < 12; ++f) dx.Text(kRegionIds[f / 2][f % 2], address_[f]);
}

bool CTargetPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  // A nonzero device family adds one more item to the data model list.
  if (engine_.defaults.DeviceFamily() != 0) AddString(kDataModel, "24位模式");
  Load();
  return true;
}

bool CTargetPage::OnSetActive() {
  // Regions typed and not yet applied stay in their fields: they are stored only at apply,
  // and a tab switch or a refused apply must not take them from the user.
  Load(/*regions=*/false);
  // Load(false) has pulled the field texts into address_; this writes them back unchanged.
  UpdateData(false);
  // This clears the sheet's Apply state only; modified_ stays set, so a later apply still stores
  // pending edits.
  SetModified(false);
  return PropertyPage::OnSetActive();
}

std::string CTargetPage::CpuProperty() const {
  // Property texts are a name in any letter case, one separator character, the value.
  const DeviceRecord* device = engine_.defaults.host_info.device;
  if (device == nullptr || device->properties == nullptr) return "";
  constexpr char kName[] = "CPU";
  constexpr size_t kLength = sizeof kName - 1;
  // Compares the first three characters of each entry, upper-cased, with "CPU". For example,
  // "cpu:IRAM(...)" returns "IRAM(...)" after the ':' is skipped.
  for (const char* const* p = device->properties; *p != nullptr; ++p) {
    size_t i = 0;
    while (i < kLength && std::toupper(static_cast<unsigned char>((*p)[i])) == kName[i]) ++i;
    if (i < kLength) continue;
    // A bare name has no separator to step over.
    return std::strlen(*p) > kLength ? *p + kLength + 1 : "";
  }
  return "";
}

void CTargetPage::Load(bool regions) {
  const DeviceRecord* device = engine_.defaults.host_info.device;
  std::string name = device && device->name ? device->name : "";
  std::string vendor = device && device->vendor ? device->vendor : "";
  SetDlgItemText(kDeviceName, name);
  SetDlgItemText(kVendor, "生产商：\t" + vendor);
  SetDlgItemText(kFamily, "器件家族：\tMCS-51");
  std::string cpu = CpuProperty();
  char ram[20] = {}, rom[20] = {};
  // If IROM does not follow, rom stays empty: "IRAM(0-0xFF) CLOCK(...)" fills only ram. A missing
  // property leaves both empty.
  std::sscanf(cpu.c_str(), "IRAM(%19[^)]) IROM(%19[^)])", ram, rom);
  SetDlgItemText(kRam, std::string("RAM:\t\t") + ram);
  SetDlgItemText(kFlash, std::string("Flash:\t\t") + rom);

  std::string clock_text;
  // Only RestoreDefaults takes the clock from the device; otherwise it comes from the clone's CLK.
  if (restoring_defaults_) {
    int hz = 0;
    size_t clock_at = cpu.find("CLOCK");
    if (clock_at != std::string::npos) {
      std::string rest = cpu.substr(clock_at);
      size_t open = rest.find('(');
      if (open != std::string::npos) {
        // The text between the first "(" after CLOCK and the ")" is read with %i. For example,
        // "CLOCK(0x16E3600)" gives 24000000 Hz, and times 0.000001 that shows as "24.000000";
        // without CLOCK, hz stays 0.
        std::string inner = rest.substr(open + 1, rest.find(')') == std::string::npos
                                                      ? std::string::npos
                                                      : rest.find(')') - open - 1);
        std::sscanf(inner.c_str(), "%i", &hz);
      }
    }
    clock_ = static_cast<float>(hz * 0.000001);
    clock_text = Format("%4f", clock_);
    // Store the clock the field shows, not its whole-number part.
    if (copy_) copy_->SetAttributeDouble("CLK", clock_);
  } else {
    double clk = 0.0;
    // A missing CLK leaves the clock at 0.0.
    if (copy_) copy_->GetAttributeDouble("CLK", &clk);
    clock_text = Format("%4f", clk);
    clock_ = static_cast<float>(clk);
  }
  SetDlgItemText(kClock, clock_text);

  int32_t model = 0;
  if (copy_) copy_->GetAttributeInt("DSTType", &model);
  // DSTType is used directly as the list index: 2 selects the third item.
  SetCurSel(kDataModel, model);

  const char* keys[2] = {"CodeSTR", "DataSTR"};
  for (int k = 0; k < 2 && regions; ++k) {
    const char* value = copy_ ? copy_->GetAttribute(keys[k]) : nullptr;
    if (value == nullptr) continue;
    std::string texts[6];
    // The current field texts are read first so that fields the stored text does not reach keep
    // their text. k*3 picks rows 0..2 for code and rows 3..5 for data.
    for (int i = 0; i < 6; ++i) texts[i] = GetDlgItemText(kRegionIds[k * 3 + i / 2][i % 2]);
    SplitRegions(value, texts);
    for (int i = 0; i < 6; ++i) SetDlgItemText(kRegionIds[k * 3 + i / 2][i % 2], texts[i]);
  }
  // Pulls the field texts into address_ so that later checks and apply see them.
  UpdateData(true);
}

void CTargetPage::MarkModified() {
  SetModified(true);
  // SetModified drives the sheet's Apply state, which OnSetActive clears; modified_ is the page's
  // own flag that OnApply tests.
  modified_ = true;
}

void CTargetPage::OnClockKillFocus() {
  float value = ui::CheckFloatInput(*this, kClock, clock_);
  // A rejected or unchanged value writes nothing and leaves the page unmarked.
  if (ui::IsRejectedFloat(value) || value == clock_) return;
  clock_ = value;
  if (copy_) {
    copy_->SetAttributeDouble("CLK", value);
    // Both keys are set in the clone only; the live tree gets them at apply.
    copy_->SetAttributeDouble("SIMCLK", value);
  }
  MarkModified();
}

void CTargetPage::OnDataModelChange() {
  if (copy_) copy_->SetAttributeInt("DSTType", GetCurSel(kDataModel));
  // Makes OnApply report change level 2 instead of 1.
  data_model_changed_ = true;
  MarkModified();
}

void CTargetPage::OnAddressKillFocus(int field) {
  UpdateData(true);
  // Pulls the texts, normalises only this field and pushes them back; the tests show "4096"
  // becoming "0x1000".
  address_[field] = ui::NormaliseAddress(address_[field]);
  UpdateData(false);
}

bool CTargetPage::IsAddressField(int id) const {
  for (const auto& region : kRegionIds) {
    if (region[0] == id || region[1] == id) return true;
  }
  return false;
}

bool CTargetPage::PreTranslateMessage(const ui::Message& message) {
  if (message.kind != ui::MessageKind::kChar || !IsAddressField(message.target_id)) {
    return PropertyPage::PreTranslateMessage(message);
  }
  int c = message.key;
  // Returning true drops the key and false lets it through; backspace and '.' always pass.
  if (c == ui::kVkBack || c == '.') return false;
  // The whole present text decides, wherever the caret stands.
  std::string text = GetDlgItemText(message.target_id);
  bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  bool pass;
  if (hex) {
    pass = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  } else {
    // A lone "0" lets x through, but "00" + x and "1" + x are dropped; once the text starts with
    // "0x", only hex digits pass.
    pass = (c >= '0' && c <= '9') || ((c == 'x' || c == 'X') && text == "0");
  }
  return !pass;
}

void CTargetPage::Refuse(int id, bool select_all) {
  // Focus returns to this page before the offending field takes it; select_all marks the whole
  // text for retyping.
  if (ui::PropertySheet* owner = sheet()) owner->ReturnFocusToPage();
  SetFocus(id);
  if (select_all) SetSel(id, 0, -1);
}

bool CTargetPage::CheckRegions() {
  for (int r = 0; r < 6; ++r) {
    const std::string& start = address_[r * 2];
    const std::string& length = address_[r * 2 + 1];
    // A length with no start is refused first, with focus on the start field.
    if (!length.empty() && start.empty()) {
      ui::CurrentUiServices().MessageBox("开始地址不能为空！", "提示", ui::MessageButtons::kOk,
                                         ui::MessageIcon::kNone);
      Refuse(kRegionIds[r][0], false);
      return false;
    }
    if (start.empty() && length.empty()) continue;
    // A start with no length reads length 0, so only the start is checked; text with no number
    // also reads 0.
    uint32_t s = ReadNumber(start), l = ReadNumber(length);
    // For example, 0xFF00 + 0x0100 is 65536, so it is refused, with focus and full selection on
    // the length field.
    if (s + l > 65535 || l > 65535 || s > 65535) {
      ui::CurrentUiServices().MessageBox("您输入的地址长度超出了范围!", "提示",
                                         ui::MessageButtons::kOk, ui::MessageIcon::kNone);
      Refuse(kRegionIds[r][1], true);
      return false;
    }
  }
  return true;
}

bool CTargetPage::CheckDataOverlap() {
  struct Region {
    bool given;
    uint32_t first, last;
  } regions[3];
  for (int i = 0; i < 3; ++i) {
    // Data regions occupy address_[6..11].
    const std::string& start = address_[6 + i * 2];
    const std::string& length = address_[7 + i * 2];
    Region& r = regions[i];
    uint32_t s = ReadNumber(start), l = ReadNumber(length);
    // An empty region covers no address; it cannot overlap anything.
    r.given = !start.empty() && !length.empty() && l != 0;
    r.first = s;
    // last is inclusive: start 0x800 with length 0x800 gives last 0xFFF.
    r.last = s + l - 1;
  }
  // Every pair, and an overlap is any shared address, so a region lying wholly inside or
  // around another is found too.
  for (int b = 1; b < 3; ++b) {
    for (int a = 0; a < b; ++a) {
      const Region& ra = regions[a];
      const Region& rb = regions[b];
      if (!ra.given || !rb.given) continue;
      // Two inclusive ranges share an address when each starts no later than the other ends.
      // 0..0x7FF and 0x800..0xFFF only touch and pass, while 0x1000..0x10FF and 0x10FF..0x110E
      // share 0x10FF.
      if (rb.first <= ra.last && ra.first <= rb.last) {
        char text[128];
        // The message names the later region b first, and focus goes to its length field in row 3
        // + b.
        std::snprintf(text, sizeof text, "数据存储器#%d覆盖了数据存储器#%d", b, a);
        ui::CurrentUiServices().MessageBox(text, "提示", ui::MessageButtons::kOk,
                                           ui::MessageIcon::kNone);
        Refuse(kRegionIds[3 + b][1], false);
        return false;
      }
    }
  }
  return true;
}

bool CTargetPage::OnApply() {
  UpdateData(true);
  // A refusal returns before anything is stored, so the tree keeps its regions and the fields keep
  // their text for correction.
  if (!CheckRegions() || !CheckDataOverlap()) return false;
  // Without modified_, nothing is handed over, so a second apply with no new edit replaces
  // nothing.
  if (modified_ && copy_) {
    // Data regions start at address_[6]; the code regions are the first six texts.
    copy_->SetAttribute("DataSTR", JoinRegions(address_ + 6).c_str());
    copy_->SetAttribute("CodeSTR", JoinRegions(address_).c_str());
    engine_.ReplaceNode(live_, copy_.get());
    // Level 2 after any data model change since construction, otherwise 1.
    engine_.NoteChangeLevel(data_model_changed_ ? 2 : 1);
    modified_ = false;
  }
  return PropertyPage::OnApply();
}

void CTargetPage::RestoreDefaults() {
  if (copy_) {
    int32_t model = 0;
    copy_->GetAttributeInt("DSTType", &model);
    // Going back to the small model changes the data model like a choice in the list does.
    if (model != 0) data_model_changed_ = true;
    copy_->SetAttributeInt("DSTType", 0);
    // Both lists become empty; Load below turns them into empty fields.
    copy_->SetAttribute("CodeSTR", kNoRegions);
    copy_->SetAttribute("DataSTR", kNoRegions);
  }
  MarkModified();
  // The flag is set only around Load, so only this call reads the clock from the device and writes
  // it to CLK, leaving SIMCLK untouched.
  restoring_defaults_ = true;
  Load();
  restoring_defaults_ = false;
}
