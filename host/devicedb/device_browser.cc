/*
 * Builds the device browser dialog from one fixed template and keeps three pieces of state in
 * step: vendors_ (each vendor once, in catalog order), shown_ (the catalog index behind each
 * device list item) and selected_ (the chosen catalog index or -1). Picking a vendor, picking a
 * device and typing search text each refill or re-read these. Every handler ends with ShowFacts,
 * so the facts text always follows selected_. FillDevices is the one place that drops a choice
 * that has left the list.
 */
#include "host/devicedb/device_browser.h"

#include <algorithm>
#include <cctype>

namespace tarvic {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

res::DialogTemplate MakeTemplate() {
  using namespace res;
  DialogTemplate d{4100, "器件数据库", 387, 215, {}};
  auto& c = d.controls;
  c.push_back(Label("搜索:", 7, 9, 30));
  c.push_back(Edit(DeviceBrowser::kSearch, 40, 7, 120));
  c.push_back(Label("生产商:", 7, 26, 60));
  c.push_back(List(DeviceBrowser::kVendors, 7, 38, 110, 140));
  c.push_back(Label("器件:", 124, 26, 60));
  c.push_back(List(DeviceBrowser::kDevices, 124, 38, 110, 140));
  c.push_back(Text(DeviceBrowser::kFacts, "", 241, 38, 139));
  // The problem line starts hidden; OnInitDialog shows it only when the catalog carries an error.
  c.push_back(Text(DeviceBrowser::kProblem, "", 7, 186, 373, kHidden));
  return d;
}

}  // namespace

const res::DialogTemplate& DeviceBrowser::Template() {
  // Built on the first call and kept, so the template pointer handed to Dialog stays valid for
  // every browser.
  static const res::DialogTemplate dialog = MakeTemplate();
  return dialog;
}

DeviceBrowser::DeviceBrowser(const Catalog& catalog, std::string vendor, std::string device)
    : Dialog(&Template()),
      catalog_(catalog),
      initial_vendor_(std::move(vendor)),
      initial_device_(std::move(device)) {
  On(ui::Notification::kSelChange, kVendors, [this] { OnVendorChange(); });
  On(ui::Notification::kSelChange, kDevices, [this] { OnDeviceChange(); });
  On(ui::Notification::kChange, kSearch, [this] { OnSearchChange(); });
}

bool DeviceBrowser::OnInitDialog() {
  Dialog::OnInitDialog();
  if (!catalog_.error.empty()) {
    SetDlgItemText(kProblem, catalog_.error);
    ShowItem(kProblem, true);
  }
  // Vendors are collected in first-seen order by a linear search; for example, Intel, Intel,
  // Atmel, Atmel gives Intel, Atmel.
  for (const DeviceEntry& entry : catalog_.devices) {
    if (std::find(vendors_.begin(), vendors_.end(), entry.vendor) == vendors_.end()) {
      vendors_.push_back(entry.vendor);
      AddString(kVendors, entry.vendor);
    }
  }
  auto vendor = std::find(vendors_.begin(), vendors_.end(), initial_vendor_);
  // When the initial vendor is absent, the first vendor is shown with no device chosen; on an
  // empty catalog, -1 leaves both lists empty.
  if (vendor == vendors_.end()) {
    ShowVendor(vendors_.empty() ? -1 : 0);
    ShowFacts();
    return true;
  }
  ShowVendor(static_cast<int>(vendor - vendors_.begin()));
  // The parser refuses duplicate vendor and name pairs, so at most one listed device can match
  // here.
  for (size_t i = 0; i < shown_.size(); ++i) {
    if (catalog_.devices[shown_[i]].name == initial_device_) {
      SetCurSel(kDevices, static_cast<int>(i));
      selected_ = shown_[i];
    }
  }
  ShowFacts();
  return true;
}

void DeviceBrowser::FillDevices(const std::vector<int>& devices) {
  ResetContent(kDevices);
  shown_ = devices;
  for (int index : shown_) AddString(kDevices, catalog_.devices[index].name);
  // A device that is no longer listed is no longer chosen.
  auto still = std::find(shown_.begin(), shown_.end(), selected_);
  // A choice survives a refill only if its index is in the new list. For example, searching "c5"
  // drops 8051 (index 0), so selected_ becomes -1.
  if (still == shown_.end()) {
    selected_ = -1;
  } else {
    SetCurSel(kDevices, static_cast<int>(still - shown_.begin()));
  }
}

void DeviceBrowser::ShowVendor(int vendor) {
  SetCurSel(kVendors, vendor);
  std::vector<int> devices;
  // A vendor of -1 (nothing selected) gives an empty list; the test in the loop condition keeps
  // vendors_[-1] from being read.
  for (size_t i = 0; vendor >= 0 && i < catalog_.devices.size(); ++i) {
    if (catalog_.devices[i].vendor == vendors_[vendor]) devices.push_back(static_cast<int>(i));
  }
  FillDevices(devices);
}

void DeviceBrowser::OnVendorChange() {
  // The search is cleared so the list shows the vendor's devices rather than earlier search
  // results.
  SetDlgItemText(kSearch, "");
  ShowVendor(GetCurSel(kVendors));
  ShowFacts();
}

void DeviceBrowser::OnDeviceChange() {
  int item = GetCurSel(kDevices);
  // An item outside shown_, including -1 for no selection, means no device.
  selected_ = item >= 0 && item < static_cast<int>(shown_.size()) ? shown_[item] : -1;
  if (selected_ >= 0) {
    const std::string& vendor = catalog_.devices[selected_].vendor;
    auto at = std::find(vendors_.begin(), vendors_.end(), vendor);
    // The vendor list follows the chosen device, which matters after a search that spans vendors.
    SetCurSel(kVendors, static_cast<int>(at - vendors_.begin()));
  }
  ShowFacts();
}

void DeviceBrowser::OnSearchChange() {
  std::string wanted = Lower(GetDlgItemText(kSearch));
  if (wanted.empty()) {
    // An empty search returns to the selected vendor's devices; FillDevices keeps the choice if
    // that vendor lists it.
    ShowVendor(GetCurSel(kVendors));
  } else {
    std::vector<int> devices;
    for (size_t i = 0; i < catalog_.devices.size(); ++i) {
      // Matches case-insensitively on any part of the device name, across every vendor.
      if (Lower(catalog_.devices[i].name).find(wanted) != std::string::npos) {
        devices.push_back(static_cast<int>(i));
      }
    }
    FillDevices(devices);
  }
  ShowFacts();
}

void DeviceBrowser::ShowFacts() {
  if (selected_ < 0) {
    SetDlgItemText(kFacts, "");
    return;
  }
  const DeviceEntry& entry = catalog_.devices[selected_];
  // For example, "Atmel AT89C2051  CPU=...", with two spaces before each property.
  std::string facts = entry.vendor + " " + entry.name;
  for (const std::string& property : entry.properties) facts += "  " + property;
  SetDlgItemText(kFacts, facts);
}

}  // namespace tarvic
