/*
 * Wraps the Tarvic device database library and reads its device texts. Open loads the library with
 * dlopen, has its GetInterface entry fill table_ with function pointers, and fails when the
 * library reports a data-file problem. All and Find call the count, index and find slots and copy
 * each DeviceRecord into a DeviceInfo. DeviceInfo then parses its CPU property text for memory
 * parts and the clock.
 */
#include "host/app/device_database.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "abi/interface.h"

namespace host {
namespace {

// The library's own slots for its host: 0 count, 1 record by index, 2 the data file's
// problem ("" when none), 3 find by vendor and name.
typedef int32_t (*CountFn)(void);
typedef DeviceRecord* (*AtFn)(int32_t index);
typedef const char* (*ProblemFn)(void);
typedef DeviceRecord* (*FindFn)(const char* vendor, const char* name);

// Only strings are copied, so results outlive the library; a null vendor, name or properties list
// leaves the field empty.
DeviceInfo Copy(const DeviceRecord& record) {
  DeviceInfo info;
  if (record.vendor) info.vendor = record.vendor;
  if (record.name) info.name = record.name;
  for (const char* const* p = record.properties; p != nullptr && *p != nullptr; ++p) {
    info.properties.push_back(*p);
  }
  return info;
}

}  // namespace

std::string DeviceInfo::Property(const std::string& property_name) const {
  for (const std::string& property : properties) {
    // Requires a prefix strictly longer than the name and drops the one character after it;
    // "CPU=IRAM(0-0xFF)" for "CPU" gives "IRAM(0-0xFF)".
    if (property.size() > property_name.size() &&
        property.compare(0, property_name.size(), property_name) == 0) {
      return property.substr(property_name.size() + 1);
    }
  }
  return "";
}

std::string DeviceInfo::Memory(const std::string& part) const {
  std::string cpu = Property("CPU");
  // Only the first "part(" counts; a missing closing parenthesis gives "".
  size_t at = cpu.find(part + "(");
  if (at == std::string::npos) return "";
  size_t begin = at + part.size() + 1;
  size_t end = cpu.find(')', begin);
  return end == std::string::npos ? "" : cpu.substr(begin, end - begin);
}

uint32_t DeviceInfo::ClockHz() const {
  unsigned int hz = 0;
  std::string clock = Memory("CLOCK");
  // %i accepts decimal, 0x hexadecimal and leading-zero octal clocks.
  return std::sscanf(clock.c_str(), "%i", reinterpret_cast<int*>(&hz)) == 1 ? hz : 0;
}

std::optional<std::pair<uint32_t, uint32_t>> MemoryRange(const std::string& text) {
  unsigned int first = 0, last = 0;
  char tail = 0;
  // The %c matching means characters follow the range, so exactly two fields are required;
  // "0-0x1FFF" gives start 0 and length 0x2000, while "none" fails to scan.
  if (std::sscanf(text.c_str(), "%i-%i%c", reinterpret_cast<int*>(&first),
                  reinterpret_cast<int*>(&last), &tail) != 2 ||
      last < first) {
    return std::nullopt;
  }
  return std::make_pair(first, last - first + 1);
}

DeviceDatabase::~DeviceDatabase() {
  if (library_ != nullptr) ::dlclose(library_);
}

bool DeviceDatabase::Open(const std::string& host_folder, std::string* problem) {
  std::string path = host_folder + "/Tarvic.so";
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here, not at a later call.
  library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    *problem = "加载 Tarvic.dll 失败 !";
    return false;
  }
  auto get = reinterpret_cast<DeviceDbGetInterfaceFn>(::dlsym(library_, "GetInterface"));
  if (get == nullptr) {
    *problem = "获得函数失败!";
    return false;
  }
  get(table_);
  auto problem_text = reinterpret_cast<ProblemFn>(table_[2]);
  // A missing problem entry counts as no problem; library_ stays loaded on failure and the
  // destructor closes it.
  if (problem_text != nullptr && problem_text()[0] != '\0') {
    *problem = problem_text();
    return false;
  }
  return true;
}

std::vector<DeviceInfo> DeviceDatabase::All() const {
  std::vector<DeviceInfo> devices;
  auto count = reinterpret_cast<CountFn>(table_[0]);
  auto at = reinterpret_cast<AtFn>(table_[1]);
  // Missing entries give an empty list instead of a call through null.
  if (count == nullptr || at == nullptr) return devices;
  for (int32_t i = 0, n = count(); i < n; ++i) {
    // Null records from the index entry are skipped.
    if (const DeviceRecord* record = at(i)) devices.push_back(Copy(*record));
  }
  return devices;
}

std::optional<DeviceInfo> DeviceDatabase::Find(const std::string& vendor,
                                               const std::string& name) const {
  auto find = reinterpret_cast<FindFn>(table_[3]);
  const DeviceRecord* record = find ? find(vendor.c_str(), name.c_str()) : nullptr;
  if (record == nullptr) return std::nullopt;
  return Copy(*record);
}

}  // namespace host
