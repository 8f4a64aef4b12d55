// A device record the plug-in owns. The start-up record's current device must stay readable
// after the sheet that chose it has released the device database, whose records die with it.
#pragma once

#include <string>
#include <vector>

#include "abi/interface.h"

class DeviceRecordCopy {
 public:
  explicit DeviceRecordCopy(const DeviceRecord& source);
  DeviceRecordCopy(const DeviceRecordCopy&) = delete;
  DeviceRecordCopy& operator=(const DeviceRecordCopy&) = delete;

  DeviceRecord* record() { return &record_; }

 private:
  std::string vendor_, name_, item_name_;
  std::vector<std::string> properties_;
  std::vector<const char*> property_array_;
  DeviceRecord record_{};
};

// Keeps a copy of source for the life of the plug-in (replacing the copy kept before) and
// returns it; null for a null source.
DeviceRecord* KeepDeviceRecord(const DeviceRecord* source);
