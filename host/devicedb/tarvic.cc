// Tarvic: the host's device database library. Its table has seven slots; the plug-in uses 5
// (create the browser window) and 6 (the device chosen in it); the host uses 0 to 3 to list
// and look up devices. Records and windows belong to the library and live while it is loaded.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/devicedb/device_browser.h"
#include "host/devicedb/device_catalog.h"
#include "os/dynamic_library.h"
#include "abi/export.h"
#include "abi/interface.h"

namespace tarvic {
namespace {

constexpr char kDataFile[] = "Tarvic.dat";

struct Database {
  Catalog catalog;
  std::vector<std::vector<const char*>> properties;  // null-terminated, per device
  std::vector<DeviceRecord> records;
  std::string item_name;  // the preference item the last browser was opened for
  std::unique_ptr<DeviceBrowser> browser;
};

// The data file lies beside the library, wherever the library was loaded from.
std::string DataFilePath() {
  std::string path = os::ModuleFileOf(reinterpret_cast<const void*>(&DataFilePath));
  size_t slash = path.rfind('\\');
  return slash == std::string::npos ? kDataFile : path.substr(0, slash + 1) + kDataFile;
}

Database& Db() {
  static Database* db = [] {
    auto* loaded = new Database;
    std::string path = DataFilePath();
    loaded->catalog = LoadCatalog(path);
    for (const DeviceEntry& entry : loaded->catalog.devices) {
      std::vector<const char*> texts;
      for (const std::string& property : entry.properties) texts.push_back(property.c_str());
      texts.push_back(nullptr);
      loaded->properties.push_back(std::move(texts));
    }
    for (size_t i = 0; i < loaded->catalog.devices.size(); ++i) {
      DeviceRecord record{};
      record.vendor = loaded->catalog.devices[i].vendor.c_str();
      record.name = loaded->catalog.devices[i].name.c_str();
      record.properties = loaded->properties[i].data();
      record.item_name = loaded->item_name.c_str();
      loaded->records.push_back(record);
    }
    return loaded;
  }();
  return *db;
}

// Frees what the library made when it is unloaded: the plug-in loads it once per sheet.
struct Cleanup {
  ~Cleanup() {
    Database& db = Db();
    db.browser.reset();
    delete &db;
  }
};

int32_t DeviceCount() { return static_cast<int32_t>(Db().records.size()); }

DeviceRecord* DeviceAt(int32_t index) {
  Database& db = Db();
  if (index < 0 || index >= static_cast<int32_t>(db.records.size())) return nullptr;
  return &db.records[index];
}

const char* CatalogProblem() { return Db().catalog.error.c_str(); }

DeviceRecord* FindDevice(const char* vendor, const char* name) {
  if (vendor == nullptr || name == nullptr) return nullptr;
  for (DeviceRecord& record : Db().records) {
    if (std::strcmp(record.vendor, vendor) == 0 && std::strcmp(record.name, name) == 0) {
      return &record;
    }
  }
  return nullptr;
}

// The window is the framework's dialog; the caller makes it a child of its page.
void* CreateDeviceBrowser(const char* vendor, const char* device, int32_t /*value*/,
                          const char* item_name, void* /*parent*/) {
  Database& db = Db();
  db.item_name = item_name != nullptr ? item_name : "";
  for (DeviceRecord& record : db.records) record.item_name = db.item_name.c_str();
  db.browser = std::make_unique<DeviceBrowser>(db.catalog, vendor ? vendor : "",
                                               device ? device : "");
  db.browser->Create();
  return static_cast<ui::Dialog*>(db.browser.get());
}

DeviceRecord* GetSelectedDevice() {
  Database& db = Db();
  if (!db.browser || db.browser->selected() < 0) return nullptr;
  return &db.records[db.browser->selected()];
}

}  // namespace
}  // namespace tarvic

extern "C" PRAVEX_EXPORT int32_t GetInterface(void** table) {
  static tarvic::Cleanup cleanup;
  if (table == nullptr) return 0;
  table[0] = reinterpret_cast<void*>(&tarvic::DeviceCount);
  table[1] = reinterpret_cast<void*>(&tarvic::DeviceAt);
  table[2] = reinterpret_cast<void*>(&tarvic::CatalogProblem);
  table[3] = reinterpret_cast<void*>(&tarvic::FindDevice);
  table[4] = nullptr;
  table[5] = reinterpret_cast<void*>(&tarvic::CreateDeviceBrowser);
  table[6] = reinterpret_cast<void*>(&tarvic::GetSelectedDevice);
  return 1;
}
