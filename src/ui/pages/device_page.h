// The device tab. Its browser window and device choice arrive with the device page; until
// then the tab stands empty. It keeps the configuration copy the sheet hands it.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CDevicePage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 1002;

  explicit CDevicePage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  // A Clone of the configuration, owned by the page.
  void SetUp(XmlNode* configuration_copy) { configuration_.reset(configuration_copy); }
  XmlNode* configuration() const { return configuration_.get(); }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  std::unique_ptr<XmlNode> configuration_;
};
