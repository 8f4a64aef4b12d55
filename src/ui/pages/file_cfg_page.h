// The properties tab of a file or a file group. The editing arrives with the properties page;
// until then the tab stands empty.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CFileCfgPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 116;

  explicit CFileCfgPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  // file_mode: 1 for a File, 0 for a Filter.
  void SetUp(XmlNode* configuration, XmlNode* element, XmlNode* file_cfg, int file_mode) {
    configuration_ = configuration;
    element_ = element;
    file_cfg_ = file_cfg;
    file_mode_ = file_mode;
  }
  XmlNode* configuration() const { return configuration_; }
  XmlNode* element() const { return element_; }
  XmlNode* file_cfg() const { return file_cfg_; }
  int file_mode() const { return file_mode_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* configuration_ = nullptr;
  XmlNode* element_ = nullptr;
  XmlNode* file_cfg_ = nullptr;
  int file_mode_ = 0;
};
