// The device browser window of the Tarvic stand-in: a search field, the vendors, the devices
// of the chosen vendor (or every device whose name holds the searched text), the chosen
// device's facts, and a line that says why the list is empty when the data file is unusable.
#pragma once

#include <string>
#include <vector>

#include "host/devicedb/device_catalog.h"
#include "res/dialog_template.h"
#include "ui/framework/dialog.h"

namespace tarvic {

class DeviceBrowser : public ui::Dialog {
 public:
  static constexpr int kSearch = 12321;  // the browser's own search field
  static constexpr int kVendors = 12322;
  static constexpr int kDevices = 12323;
  static constexpr int kFacts = 12324;
  static constexpr int kProblem = 12325;

  static const res::DialogTemplate& Template();

  // The catalog outlives the browser; problem is the catalog's message, shown when not
  // empty. vendor and device name the current device, preselected when the catalog has it.
  DeviceBrowser(const Catalog& catalog, std::string vendor, std::string device);

  bool OnInitDialog() override;

  // Index into the catalog of the chosen device; -1 when no device is chosen.
  int selected() const { return selected_; }

 private:
  void ShowVendor(int vendor);
  void OnVendorChange();
  void OnDeviceChange();
  void OnSearchChange();
  void ShowFacts();
  void FillDevices(const std::vector<int>& devices);

  const Catalog& catalog_;
  std::string initial_vendor_, initial_device_;
  std::vector<std::string> vendors_;
  std::vector<int> shown_;  // catalog index of each device list item
  int selected_ = -1;
};

}  // namespace tarvic
