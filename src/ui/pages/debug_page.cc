/*
 * Implements the debugger page and the driver settings call behind its button. The page edits a
 * clone of the debug element: the radio buttons set DBGType, the simulator boxes write SWDbg as
 * "load,run", and the driver list with its boxes writes HWDbg as "(library),load,run". OnApply
 * replaces the live element with the clone. The driver list comes from the C51 section of
 * McuDev.ini in the host folder. OpenDriverSettings loads the chosen library, lets it edit its
 * settings text through one of two interfaces, and stores the result.
 */
#include "ui/pages/debug_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "abi/interface.h"
#include "os/dynamic_library.h"
#include "os/profile.h"
#include "project/project_session.h"
#include "ui/framework/ui_services.h"

namespace {

constexpr size_t kProfileBuffer = 4096;
constexpr size_t kSettingsBuffer = 4096;
constexpr size_t kNameBuffer = 260;

std::string Attr(const XmlNode* node, const char* key, const char* fallback) {
  const char* value = node != nullptr ? node->GetAttribute(key) : nullptr;
  return value != nullptr ? value : fallback;
}

// tolower gets each byte as unsigned char, so bytes above 0x7F are not passed as negative values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string TrimSpaces(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The block a driver may read and write, one for the process, kept between calls.
unsigned char* SetupBlock() {
  alignas(8) static unsigned char block[kDriverBlockSize] = {};
  return block;
}

// Copies text into a buffer of size bytes, cut to fit, always terminated.
void CopyBounded(const std::string& text, char* buffer, size_t size) {
  // size must be at least 1; longer text is cut, so 300 bytes into a buffer of 260 keeps 259 bytes
  // plus the terminator.
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

std::string ReadBounded(const char* buffer, size_t size) {
  // Stops at the first NUL or after size bytes, whichever comes first, so an unterminated buffer
  // is still read only up to size.
  return std::string(buffer, strnlen(buffer, size));
}

// The project path with the active configuration's name put before its first ".xmp".
std::string DriverProjectPath(const ProjectSession& engine) {
  // Example: C:\p\demo.xmp with configuration "Debug" gives C:\p\demoDebug.xmp; a path without
  // ".xmp" is returned unchanged.
  std::string path = engine.project_path;
  size_t at = path.find(".xmp");
  if (at != std::string::npos) path.insert(at, engine.active_configuration_name);
  return path;
}

// A relative name that does not load from the current folder is looked for in the host's
// folder, which the system searches first for the host's own libraries.
void* LoadDriver(const ProjectSession& engine, const std::string& name) {
  void* module = os::LoadDynamicLibrary(name);
  // Names with a drive colon or a leading backslash are taken as absolute and not retried.
  if (module == nullptr && name.find(':') == std::string::npos && !name.empty() &&
      name[0] != '\\') {
    module = os::LoadDynamicLibrary(engine.host_folder + name);
  }
  return module;
}

}  // namespace

void OpenDriverSettings(ProjectSession& engine, const std::string& library_name) {
  std::string name = Lower(TrimSpaces(library_name));
  void* module = LoadDriver(engine, name);
  if (module == nullptr) return;
  // A reference into the session's kept settings for this name, written back at the end after the
  // driver has run.
  std::string& kept = engine.names[name];
  std::vector<char> settings(kSettingsBuffer, '\0');
  // Kept text of 4096 bytes or more is not handed over, so the driver then starts from an empty
  // buffer.
  if (kept.size() < kSettingsBuffer) CopyBounded(kept, settings.data(), settings.size());
  std::vector<char> name_buffer(kNameBuffer, '\0');
  CopyBounded(name, name_buffer.data(), name_buffer.size());
  DriverSetupRecord record{engine.host_value1, name_buffer.data(), module,
                           static_cast<int32_t>(kSettingsBuffer), 0, settings.data(), 0};

  unsigned char* block = SetupBlock();
  std::string project_path = DriverProjectPath(engine);
  // Both text fields are emptied and the project path pointer is set before each call. The pointer
  // points into a local string, so it holds only while this function runs.
  block[kDriverBlockText5136] = '\0';
  block[kDriverBlockText5072] = '\0';
  const char* path_text = project_path.c_str();
  std::memcpy(block + kDriverBlockProjectPath, &path_text, sizeof path_text);
  CopyBounded(settings.data(), reinterpret_cast<char*>(block + kDriverBlockText),
              kDriverBlockTextSize);

  auto capability = reinterpret_cast<DllUv3CapFn>(os::FindSymbol(module, "DllUv3Cap"));
  if (capability == nullptr) {
    os::FreeDynamicLibrary(module);
    return;
  }
  std::string new_text;
  // The block interface is asked first; only a library that refuses it is asked about the record
  // interface. A library refusing both is freed after the message.
  if (capability(kDriverQueryBlock, nullptr) == kDriverIsForSdcc) {
    capability(kDriverSetupBlock, block);
    new_text = ReadBounded(reinterpret_cast<char*>(block + kDriverBlockText), kDriverBlockTextSize);
  } else if (capability(kDriverQueryRecord, nullptr) == kDriverIsForSdcc) {
    capability(kDriverSetupRecord, &record);
    new_text = ReadBounded(settings.data(), settings.size());
  } else {
    ui::CurrentUiServices().MessageBox("The DLL Driver is not for SDCC !!!", "提示",
                                       ui::MessageButtons::kOk, ui::MessageIcon::kNone);
    os::FreeDynamicLibrary(module);
    return;
  }
  // The settings are stored in the session and through the host whichever interface answered, even
  // when they are unchanged.
  kept = new_text;
  engine.host().StoreDriverSettings(name.c_str(), new_text.c_str());
  os::FreeDynamicLibrary(module);
}

CDebugPage::CDebugPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  On(ui::Notification::kClicked, kSimulator, [this] {
    if (copy_) copy_->SetAttributeInt("DBGType", 1);
    MarkChanged();
  });
  On(ui::Notification::kClicked, kEmulator, [this] {
    if (copy_) copy_->SetAttributeInt("DBGType", 0);
    MarkChanged();
  });
  for (int id : {kSimLoad, kSimRunToMain}) {
    On(ui::Notification::kClicked, id, [this] { StoreSoftwareOptions(); });
  }
  for (int id : {kDriverLoad, kDriverRunToMain}) {
    On(ui::Notification::kClicked, id, [this] { StoreDriverOptions(); });
  }
  On(ui::Notification::kSelChange, kDriver, [this] { StoreDriverOptions(); });
  On(ui::Notification::kClicked, kDriverSettings, [this] { OnDriverSettings(); });
}

CDebugPage::~CDebugPage() = default;

void CDebugPage::SetUp(XmlNode* debug) {
  live_ = debug;
  copy_.reset(debug ? debug->Clone() : nullptr);
}

void CDebugPage::DoDataExchange(ui::DataExchange& dx) {
  dx.Check(kSimLoad, sim_load_);
  dx.Check(kSimRunToMain, sim_run_to_main_);
}

bool CDebugPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  FillDriverList();
  Load();
  return true;
}

void CDebugPage::FillDriverList() {
  ResetContent(kDriver);
  drivers_.clear();
  std::string file = engine_.host_folder + "McuDev.ini";
  // The names arrive as the system hands them over: in a buffer of 4096 bytes.
  size_t used = 0;
  for (const std::string& key : os::GetProfileKeys(file, "C51")) {
    // Each key counts its length plus a terminator, so listing stops once the keys would fill that
    // buffer.
    used += key.size() + 1;
    if (used >= kProfileBuffer) break;
    // Only keys longer than four characters that start with "tdrv", in any case, name drivers.
    if (key.size() <= 4 || Lower(key.substr(0, 4)) != "tdrv") continue;
    std::string value = os::GetProfileString(file, "C51", key, "", kProfileBuffer);
    size_t open = value.find('(');
    if (value.empty() || open == std::string::npos) continue;
    size_t first_quote = value.find('"');
    size_t second_quote =
        first_quote == std::string::npos ? first_quote : value.find('"', first_quote + 1);
    if (second_quote == std::string::npos) continue;
    // Example: the value abc.dll("My target") keeps "abc.dll" as the library name and shows "My
    // target". The item data is the name's index in drivers_.
    drivers_.push_back(value.substr(0, open));
    int item = AddString(kDriver, value.substr(first_quote + 1, second_quote - first_quote - 1));
    SetItemData(kDriver, item, drivers_.size() - 1);
  }
}

void CDebugPage::Load() {
  int32_t type = 0;
  if (copy_) copy_->GetAttributeInt("DBGType", &type);
  // Any DBGType other than 1, including a missing one read as 0, selects the emulator.
  CheckRadioButton(kSimulator, kEmulator, type == 1 ? kSimulator : kEmulator);

  int load = 1, run = 1;
  // A missing SWDbg reads as "1,1", so both boxes start checked.
  std::sscanf(Attr(copy_.get(), "SWDbg", "1,1").c_str(), "%d,%d", &load, &run);
  sim_load_ = load;
  sim_run_to_main_ = run;
  CheckDlgButton(kSimLoad, load);
  CheckDlgButton(kSimRunToMain, run);

  char name[256] = {};
  int hw_load = 1, hw_run = 1;
  // With the default "(),1,1" the %[^)] conversion matches nothing, so scanning stops there: name
  // stays empty and both hardware boxes stay at 1.
  std::sscanf(Attr(copy_.get(), "HWDbg", "(),1,1").c_str(), "(%255[^)]),%d,%d", name, &hw_load,
              &hw_run);
  auto found = std::find(drivers_.begin(), drivers_.end(), std::string(name));
  // The driver's position in drivers_ is used as the list selection; a name not in drivers_ clears
  // the selection.
  SetCurSel(kDriver, found == drivers_.end() ? -1 : static_cast<int>(found - drivers_.begin()));
  CheckDlgButton(kDriverLoad, hw_load);
  CheckDlgButton(kDriverRunToMain, hw_run);
}

void CDebugPage::MarkChanged() {
  SetModified(true);
  changed_ = true;
}

void CDebugPage::StoreSoftwareOptions() {
  UpdateData(true);
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", sim_load_, sim_run_to_main_);
  if (copy_) copy_->SetAttribute("SWDbg", text);
  MarkChanged();
}

std::string CDebugPage::SelectedDriver() const {
  int item = GetCurSel(kDriver);
  if (item < 0) return "";
  uintptr_t index = GetItemData(kDriver, item);
  return index < drivers_.size() ? drivers_[index] : "";
}

void CDebugPage::StoreDriverOptions() {
  // Example: driver "abc.dll" with load checked and run unchecked gives "(abc.dll),1,0".
  std::string text = "(" + SelectedDriver() + ")," +
                     std::to_string(IsDlgButtonChecked(kDriverLoad)) + "," +
                     std::to_string(IsDlgButtonChecked(kDriverRunToMain));
  if (copy_) copy_->SetAttribute("HWDbg", text.c_str());
  MarkChanged();
}

void CDebugPage::OnDriverSettings() {
  if (GetCurSel(kDriver) < 0) return;
  OpenDriverSettings(engine_, SelectedDriver());
}

void CDebugPage::RestoreDefaults() {
  if (copy_) {
    copy_->SetAttribute("SWDbg", "1,1");
    copy_->SetAttribute("HWDbg", "(),1,1");
    copy_->SetAttributeInt("DBGType", 1);
  }
  CheckDlgButton(kEmulator, ui::kUnchecked);
  MarkChanged();
  Load();
}

bool CDebugPage::OnApply() {
  if (changed_) {
    engine_.ReplaceNode(live_, copy_.get());
    // Noted at level 3, where the compiler and assembler pages note level 2.
    engine_.NoteChangeLevel(3);
    // Cleared so that a later apply without edits does not replace the element again.
    changed_ = false;
  }
  return PropertyPage::OnApply();
}
