/*
 * Reads and updates the host's entries in a project tree. DeviceOf reads a configuration's VENDOR
 * and DEVICE attributes. RecordDevice writes a newly chosen device and then updates CLK, SIMCLK
 * and the first CodeSTR region, but only where they still equal the values the caller passes as
 * before. DriverSettingsOf lists the named Driver entries under DebugDrivers. KeepDriverSettings
 * writes a name-to-settings map back into them, creating elements as needed.
 */
#include "host/app/project_host_data.h"

#include <algorithm>
#include <cstdio>

#include "abi/xml_node.h"

namespace host {
namespace {

constexpr char kDrivers[] = "DebugDrivers";
constexpr char kDriver[] = "Driver";
constexpr uint32_t kCodeSpace = 0x10000;  // what an 8051 addresses without banking

// Gives an empty string for a null node or a missing attribute, so an absent attribute and an
// empty one compare equal below.
std::string Text(const XmlNode* node, const char* key) {
  const char* value = node != nullptr ? node->GetAttribute(key) : nullptr;
  return value != nullptr ? value : "";
}

// CodeSTR with its first region replaced; the other two regions stay as they were.
std::string WithFirstCodeRegion(const std::string& code_str, const std::string& region) {
  size_t hash = code_str.find('#');
  // Everything from the first '#' is kept. Example: "0x0,0x2000#1,2#3,4" with region "0x0,0x10000"
  // gives "0x0,0x10000#1,2#3,4". Without any '#', two "-1,-1" regions are supplied.
  std::string rest = hash == std::string::npos ? "#-1,-1#-1,-1" : code_str.substr(hash);
  return region + rest;
}

std::string CodeRegionOf(const DeviceInfo& device) {
  auto range = MemoryRange(device.Memory("IROM"));
  if (!range || range->first >= kCodeSpace) return "-1,-1";
  // The IROM range is treated as start and length, and the length is clipped at the 64 KB
  // boundary. Example: start 0x8000, length 0x10000 gives "0x8000,0x8000".
  uint32_t length = std::min(range->second, kCodeSpace - range->first);
  char text[32];
  std::snprintf(text, sizeof text, "0x%x,0x%x", range->first, length);
  return text;
}

}  // namespace

// A null configuration gives empty vendor and name.
ConfigurationDevice DeviceOf(const XmlNode* configuration) {
  return {Text(configuration, "VENDOR"), Text(configuration, "DEVICE")};
}

bool RecordDevice(XmlNode* configuration, const DeviceInfo& device, const std::string& clk_before,
                  const std::string& code_before) {
  if (configuration == nullptr) return false;
  ConfigurationDevice named = DeviceOf(configuration);
  // Returns false when nothing is written: no configuration, or the same device again.
  if (named.vendor == device.vendor && named.name == device.name) return false;
  configuration->SetAttribute("VENDOR", device.vendor.c_str());
  configuration->SetAttribute("DEVICE", device.name.c_str());
  if (uint32_t hz = device.ClockHz(); hz != 0 && Text(configuration, "CLK") == clk_before) {
    char mhz[32];
    // A clock of 11059200 Hz is written as "11.059200". A zero clock leaves CLK untouched.
    std::snprintf(mhz, sizeof mhz, "%f", hz * 0.000001);
    configuration->SetAttribute("CLK", mhz);
    // SIMCLK is only updated when present, never added.
    if (configuration->GetAttribute("SIMCLK") != nullptr) configuration->SetAttribute("SIMCLK", mhz);
  }
  if (Text(configuration, "CodeSTR") == code_before) {
    std::string code_str = Text(configuration, "CodeSTR");
    // A CodeSTR that is missing or empty still equals an empty code_before; it gets three empty
    // regions before the first is replaced.
    if (code_str.empty()) code_str = "-1,-1#-1,-1#-1,-1";
    configuration->SetAttribute("CodeSTR",
                                WithFirstCodeRegion(code_str, CodeRegionOf(device)).c_str());
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> DriverSettingsOf(const XmlNode* root) {
  std::vector<std::pair<std::string, std::string>> settings;
  const XmlNode* drivers = root != nullptr ? root->FindChild(kDrivers) : nullptr;
  for (const XmlNode* child = drivers ? drivers->first_child() : nullptr; child;
       child = child->next_sibling()) {
    // Driver elements without a Name are skipped. A missing Settings attribute reads as empty.
    // File order is kept.
    if (child->NameIs(kDriver) && child->GetAttribute("Name") != nullptr) {
      settings.emplace_back(Text(child, "Name"), Text(child, "Settings"));
    }
  }
  return settings;
}

void KeepDriverSettings(XmlNode* root, const std::map<std::string, std::string>& settings) {
  // An empty map adds no empty DebugDrivers element.
  if (root == nullptr || settings.empty()) return;
  XmlNode* drivers = root->FindChild(kDrivers);
  if (drivers == nullptr) {
    drivers = new XmlNode(kDrivers);
    root->AppendChild(drivers);
  }
  for (const auto& [name, text] : settings) {
    XmlNode* entry = nullptr;
    // The first Driver with a matching name is reused; entries the map does not name are left as
    // they are.
    for (XmlNode* child = drivers->first_child(); child && !entry; child = child->next_sibling()) {
      if (child->NameIs(kDriver) && Text(child, "Name") == name) entry = child;
    }
    if (entry == nullptr) {
      entry = new XmlNode(kDriver);
      entry->SetAttribute("Name", name.c_str());
      drivers->AppendChild(entry);
    }
    entry->SetAttribute("Settings", text.c_str());
  }
}

}  // namespace host
