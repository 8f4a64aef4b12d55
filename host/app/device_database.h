// The host's own use of its device database library (Tarvic, beside the host's program):
// listing the devices and finding the one a project names. What it hands out are copies, so
// they stay valid after the library is released.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct DeviceInfo {
  std::string vendor;
  std::string name;
  std::vector<std::string> properties;  // "CPU=IRAM(0-0xFF) IROM(0-0x1FFF) ..."

  // The value of a property ("CPU"), empty when the device has none.
  std::string Property(const std::string& property_name) const;
  // A part of the CPU property: Memory("IROM") of 'IROM(0-0x1FFF)' is "0-0x1FFF"; empty
  // when absent.
  std::string Memory(const std::string& part) const;
  // CLOCK of the CPU property in Hz; 0 when unknown.
  uint32_t ClockHz() const;
};

// The start and length of a memory text "0-0x1FFF"; nullopt for "none" or anything else.
std::optional<std::pair<uint32_t, uint32_t>> MemoryRange(const std::string& text);

class DeviceDatabase {
 public:
  DeviceDatabase() = default;
  ~DeviceDatabase();
  DeviceDatabase(const DeviceDatabase&) = delete;
  DeviceDatabase& operator=(const DeviceDatabase&) = delete;

  // Loads Tarvic from host_folder (POSIX). False with the reason (GBK) when the library, its
  // entry or its data file is unusable.
  bool Open(const std::string& host_folder, std::string* problem);

  std::vector<DeviceInfo> All() const;
  std::optional<DeviceInfo> Find(const std::string& vendor, const std::string& name) const;

 private:
  void* library_ = nullptr;
  void* table_[7] = {};
};

}  // namespace host
