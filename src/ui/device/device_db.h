// Access to the host's device database library (Tarvic): loading it beside the host's
// program, the two entries the device page calls, and reading a device record's properties.
#pragma once

#include <cstdint>
#include <string>

#include "abi/interface.h"

namespace ui {
class Dialog;
}

// Null when the record, the name or the property array is null or no property matches; the
// name compares without regard to letter case and is followed by one separator character.
const char* FindDeviceProperty(const DeviceRecord* record, const char* name);
// The clock of the device's "CPU" property ("... CLOCK(24000000)"), in Hz; 0 when unknown.
uint32_t DeviceClockHz(const DeviceRecord* record);

class DeviceDb {
 public:
  static constexpr int kTableSize = 7;
  static constexpr int kCreateDeviceBrowser = 5;
  static constexpr int kGetSelectedDevice = 6;

  DeviceDb() = default;
  ~DeviceDb() { Unload(); }
  DeviceDb(const DeviceDb&) = delete;
  DeviceDb& operator=(const DeviceDb&) = delete;

  // Loads Tarvic.dll from the folder of the host's program and fills the table. A missing
  // library or export is told to the user with a message box, and false is returned.
  bool Load();
  void Unload();
  bool loaded() const { return table_ready_; }

  // Null when the library is not loaded or the slot is empty.
  ui::Dialog* CreateDeviceBrowser(const char* vendor, const char* device, int32_t value,
                                  const char* item_name, ui::Dialog* parent) const;
  DeviceRecord* GetSelectedDevice() const;

 private:
  void* table_[kTableSize] = {};
  void* module_ = nullptr;
  bool table_ready_ = false;
};

// The folder of the host's program, in Windows form without a trailing "\". Tests point it
// elsewhere; an empty text restores the program's own folder.
std::string HostProgramFolder();
void SetHostProgramFolderForTesting(const std::string& folder);
