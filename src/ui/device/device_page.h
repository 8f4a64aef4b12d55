// The "选择CPU" tab: the host's device browser fills it. Leaving the tab with another device
// chosen makes the plug-in use that device; applying tells the host which device is chosen.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/device_dialog.h"
#include "ui/device/device_db.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CDevicePage : public ui::PropertyPage, public res::DeviceDialog {
 public:
  // The control whose focus keeps Apply from telling the host.
  static constexpr int kNoNotifyFocus = 12321;

  // Loads the device database; a missing library or export is told to the user here.
  explicit CDevicePage(ProjectSession& engine);
  ~CDevicePage() override;

  // A Clone of the configuration, owned by the page.
  void SetUp(XmlNode* configuration_copy) { configuration_.reset(configuration_copy); }
  XmlNode* configuration() const { return configuration_.get(); }
  // The sheet's defaults button: the device page has none.
  void RestoreDefaults() {}

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  bool OnApply() override;

  ui::Dialog* browser() const { return browser_; }

 private:
  void NoteDeviceInCopy(const DeviceRecord& device);

  ProjectSession& engine_;
  DeviceDb db_;
  ui::Dialog* browser_ = nullptr;  // the library's window
  std::unique_ptr<XmlNode> configuration_;
  std::string remembered_device_;
  std::string remembered_item_;
};
