/*
 * Loads the host's device database library from the host program's folder and calls through the
 * function table it fills, reporting load failures in a message box. Load must succeed before the
 * two table calls return anything; until then, and after Unload, they return null. The free
 * functions read a device record's null-terminated property list: FindDeviceProperty finds a
 * property's value by name, and DeviceClockHz parses a clock out of the "CPU" property.
 */
#include "ui/device/device_db.h"


#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "os/dynamic_library.h"
#include "os/paths.h"
#include "ui/framework/ui_services.h"

namespace {

// A static override for the program folder, set only through SetHostProgramFolderForTesting; while
// it is empty, the real program folder is used.
std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

void Tell(const char* text) {
  ui::CurrentUiServices().MessageBox(text, "提示", ui::MessageButtons::kOk,
                                     ui::MessageIcon::kNone);
}

}  // namespace

const char* FindDeviceProperty(const DeviceRecord* record, const char* name) {
  if (record == nullptr || name == nullptr || record->properties == nullptr) return nullptr;
  size_t length = std::strlen(name);
  // Compares only the first length characters of each entry, without regard to case. The character
  // after the name is stepped over whatever it is, so an entry "CPUX" searched as "CPU" would
  // yield "".
  for (const char* const* entry = record->properties; *entry != nullptr; ++entry) {
    size_t i = 0;
    while (i < length && (*entry)[i] != '\0' &&
           std::toupper(static_cast<unsigned char>((*entry)[i])) ==
               std::toupper(static_cast<unsigned char>(name[i]))) {
      ++i;
    }
    // The entry ended early or a character differed.
    if (i < length) continue;
    // A bare name has no separator to step over; it reads as an empty value.
    return (*entry)[length] == '\0' ? *entry + length : *entry + length + 1;
  }
  return nullptr;
}

uint32_t DeviceClockHz(const DeviceRecord* record) {
  const char* cpu = FindDeviceProperty(record, "CPU");
  if (cpu == nullptr) return 0;
  // Only the text from the first "CLOCK" onward is read. For "IRAM(0-0xFF) CLOCK(0x16E3600)" that
  // is "CLOCK(0x16E3600)". Cutting through the first "(" and from the next ")" leaves "0x16E3600",
  // which %i reads as hex, giving 24000000.
  const char* clock = std::strstr(cpu, "CLOCK");
  if (clock == nullptr) return 0;
  std::string text = clock;
  size_t open = text.find('(');
  if (open != std::string::npos) text.erase(0, open + 1);
  size_t close = text.find(')');
  if (close != std::string::npos) text.erase(close);
  unsigned int hz = 0;
  // %i also accepts decimal and 0x-prefixed hex. Text that does not start with a number, such as
  // "CLOCK 12000000" (no parenthesis) or "fast", yields 0.
  if (std::sscanf(text.c_str(), "%i", reinterpret_cast<int*>(&hz)) != 1) return 0;
  return hz;
}

std::string HostProgramFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  std::string program = os::ProgramFile();
  size_t slash = os::LastSeparator(program);
  // A program path with no separator gives an empty folder.
  return slash == std::string::npos ? "" : program.substr(0, slash);
}

void SetHostProgramFolderForTesting(const std::string& folder) { FolderOverride() = folder; }

bool DeviceDb::Load() {
  // Releases any library loaded before, so loading again does not keep two libraries.
  Unload();
  module_ = os::LoadDynamicLibrary(HostProgramFolder() + "\\Tarvic.dll");
  if (module_ == nullptr) {
    Tell("加载 Tarvic.dll 失败 !");
    return false;
  }
  auto get_interface =
      reinterpret_cast<DeviceDbGetInterfaceFn>(os::FindSymbol(module_, "GetInterface"));
  // On this failure module_ stays set while table_ready_ stays false, so the table calls still
  // return null until Unload frees the module.
  if (get_interface == nullptr) {
    Tell("获得函数失败!");
    return false;
  }
  // The library fills the kTableSize slots; only slots kCreateDeviceBrowser and kGetSelectedDevice
  // are read here.
  get_interface(table_);
  table_ready_ = true;
  return true;
}

void DeviceDb::Unload() {
  // Cleared first, so no call reaches a slot of a library that is being freed.
  table_ready_ = false;
  for (void*& slot : table_) slot = nullptr;
  os::FreeDynamicLibrary(module_);
  module_ = nullptr;
}

ui::Dialog* DeviceDb::CreateDeviceBrowser(const char* vendor, const char* device, int32_t value,
                                          const char* item_name, ui::Dialog* parent) const {
  auto create = table_ready_ ? SlotAs<CreateDeviceBrowserFn>(table_, kCreateDeviceBrowser) : nullptr;
  if (create == nullptr) return nullptr;
  // In the headless framework a window handle is the dialog it stands for.
  return static_cast<ui::Dialog*>(create(vendor, device, value, item_name, parent));
}

DeviceRecord* DeviceDb::GetSelectedDevice() const {
  auto selected = table_ready_ ? SlotAs<GetSelectedDeviceFn>(table_, kGetSelectedDevice) : nullptr;
  return selected != nullptr ? selected() : nullptr;
}
