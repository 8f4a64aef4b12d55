/*
 * Copies a device record into strings it owns, so the copy outlives the library's record.
 * KeepDeviceRecord holds only the latest copy.
 */
#include "ui/device/device_record_copy.h"

#include <memory>

DeviceRecordCopy::DeviceRecordCopy(const DeviceRecord& source) {
  if (source.vendor) vendor_ = source.vendor;
  if (source.name) name_ = source.name;
  if (source.item_name) item_name_ = source.item_name;
  if (source.properties) {
    for (const char* const* p = source.properties; *p != nullptr; ++p) properties_.push_back(*p);
  }
  // Pointers are taken only after properties_ is complete, since growing the vector could move the
  // strings; the array ends with a null like the source's list.
  for (const std::string& property : properties_) property_array_.push_back(property.c_str());
  property_array_.push_back(nullptr);
  record_ = source;  // fields the plug-in does not read keep the library's values
  record_.vendor = source.vendor ? vendor_.c_str() : nullptr;
  record_.name = source.name ? name_.c_str() : nullptr;
  record_.item_name = source.item_name ? item_name_.c_str() : nullptr;
  record_.properties = source.properties ? property_array_.data() : nullptr;
}

DeviceRecord* KeepDeviceRecord(const DeviceRecord* source) {
  static std::unique_ptr<DeviceRecordCopy> kept;
  if (source == nullptr) return nullptr;
  auto copy = std::make_unique<DeviceRecordCopy>(*source);
  // Assigning destroys the copy kept before, along with the record returned for it.
  kept = std::move(copy);
  return kept->record();
}
