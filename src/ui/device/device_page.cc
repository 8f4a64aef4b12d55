/*
 * Embeds the database library's device browser in a property page and keeps the plug-in's current
 * device in step with it. OnInitDialog opens the browser on the host's current device and
 * remembers its name and item. OnKillActive copies the selected device into the engine's defaults
 * and, when it differs from the remembered one, raises the change level and writes the device into
 * the page's own configuration copy. OnApply reports the selection to the host.
 */
#include "ui/device/device_page.h"

#include <cstddef>

#include "project/project_session.h"
#include "ui/device/device_record_copy.h"
#include "ui/framework/property_sheet.h"

namespace {

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

CDevicePage::CDevicePage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  db_.Load();
}

CDevicePage::~CDevicePage() {
  // The window is the library's; it goes with the library.
  if (browser_ != nullptr) DetachChild(browser_);
  browser_ = nullptr;
  db_.Unload();
}

bool CDevicePage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  // Without the database the page stays empty.
  if (!db_.loaded()) return true;
  const HostInitInfo& startup = engine_.defaults.host_info;
  const DeviceRecord* current = startup.device;
  // Remembered so OnKillActive can tell whether another device was chosen.
  remembered_device_ = current ? TextOf(current->name) : "";
  remembered_item_ = TextOf(startup.toolchain_item);
  int32_t value = startup.device_info ? startup.device_info->value2 : 0;  // byte offset 264
  browser_ = db_.CreateDeviceBrowser(current ? current->vendor : "", current ? current->name : "",
                                     value, remembered_item_.c_str(), this);
  if (browser_ != nullptr) {
    // The caption is removed and a border added, so the browser sits inside the page; it is then
    // sized to the page template.
    browser_->ModifyWindowStyle(ui::kWsCaption, ui::kWsBorder);
    AttachChild(browser_);
    const res::DialogTemplate* page = dialog_template();
    browser_->MoveWindow({0, 0, page ? page->width : 0, page ? page->height : 0});
    browser_->ShowWindow(true);
  }
  SetFocus(0);
  return true;
}

bool CDevicePage::OnSetActive() {
  if (const DeviceRecord* selected = db_.GetSelectedDevice()) {
    // The browser's current choice becomes the baseline, so leaving again without a new choice
    // raises no level.
    remembered_device_ = TextOf(selected->name);
  }
  return PropertyPage::OnSetActive();
}

bool CDevicePage::OnKillActive() {
  if (const DeviceRecord* selected = db_.GetSelectedDevice()) {
    // From here on the plug-in's device name and family are the new device's, even if the
    // sheet is cancelled later.
    engine_.defaults.host_info.device = KeepDeviceRecord(selected);
    if (TextOf(selected->name) != remembered_device_ ||
        TextOf(selected->item_name) != remembered_item_) {
      engine_.NoteChangeLevel(2);
      NoteDeviceInCopy(*selected);
    }
  }
  return PropertyPage::OnKillActive();
}

void CDevicePage::NoteDeviceInCopy(const DeviceRecord& device) {
  if (!configuration_) return;
  configuration_->SetAttribute("VENDOR", TextOf(device.vendor).c_str());
  configuration_->SetAttribute("DEVICE", TextOf(device.name).c_str());
  // Hz are turned into whole MHz, truncated: 24000000 gives 24 and 11059200 gives 11.
  configuration_->SetAttributeInt("CLK", static_cast<int32_t>(DeviceClockHz(&device) * 0.000001));
}

bool CDevicePage::OnApply() {
  if (db_.loaded()) {
    // The sheet's focus is used when the page is in a sheet, otherwise the page's own.
    int focus = sheet() != nullptr ? sheet()->GetFocusId() : GetFocus();
    if (focus != kNoNotifyFocus) {
      // The selected device may be null when the browser has no choice.
      engine_.host().DeviceSelected(db_.GetSelectedDevice());
    }
  }
  return PropertyPage::OnApply();
}
