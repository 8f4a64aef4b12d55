// What the host keeps in a project beside the plug-in's sections: the device each
// configuration is for (VENDOR, DEVICE, as the device page names them) and the debug drivers'
// settings texts, so that the next session starts where this one ended.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/app/device_database.h"

class XmlNode;

namespace host {

struct ConfigurationDevice {
  std::string vendor;
  std::string name;  // empty when the configuration names no device
};
ConfigurationDevice DeviceOf(const XmlNode* configuration);

// A device chosen in the settings sheet. When it is another device than the configuration
// names, VENDOR and DEVICE are written, and so are the device's clock (CLK, and SIMCLK where
// present) and its on-chip code memory (code region #0 of CodeSTR), each unless the sheet
// itself changed that key: clk_before and code_before are their texts before the sheet ran.
// False when nothing changed.
bool RecordDevice(XmlNode* configuration, const DeviceInfo& device, const std::string& clk_before,
                  const std::string& code_before);

// Driver library name to settings text, kept under the project element.
std::vector<std::pair<std::string, std::string>> DriverSettingsOf(const XmlNode* root);
void KeepDriverSettings(XmlNode* root, const std::map<std::string, std::string>& settings);

}  // namespace host
