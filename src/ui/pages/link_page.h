// The linker tab. The editing arrives with the linker page; until then the tab stands empty.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CLinkPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 113;

  explicit CLinkPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  void SetUp(XmlNode* configuration, XmlNode* linker, XmlNode* output) {
    configuration_ = configuration;
    linker_ = linker;
    output_ = output;
  }
  XmlNode* configuration() const { return configuration_; }
  XmlNode* linker() const { return linker_; }
  XmlNode* output() const { return output_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* configuration_ = nullptr;
  XmlNode* linker_ = nullptr;
  XmlNode* output_ = nullptr;
};
