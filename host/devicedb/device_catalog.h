// The device list of the Tarvic stand-in, read from its data file: one device a line,
// "vendor | device | NAME=value | ...". A file that is missing or malformed yields no devices
// and a message that says what is wrong and where, never half a list.
#pragma once

#include <string>
#include <vector>

namespace tarvic {

struct DeviceEntry {
  std::string vendor;
  std::string name;
  std::vector<std::string> properties;  // "CPU=IRAM(0-0xFF) ..."
};

struct Catalog {
  std::vector<DeviceEntry> devices;
  std::string error;  // empty when the file was read whole
};

// text is the file's contents; file_name names it in messages.
Catalog ParseCatalog(const std::string& text, const std::string& file_name);
// Reads the file at `path` (Windows form, GBK), which also names it in messages.
Catalog LoadCatalog(const std::string& path);

}  // namespace tarvic
