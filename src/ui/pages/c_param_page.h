// The C compiler tab. The editing arrives with the compiler page; until then the tab stands
// empty and its optimisation switches count as disabled.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CCParamPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 111;

  explicit CCParamPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  // Project level: (configuration, its SDCC_CParam, its SDCC_Output, null, true). File level:
  // (File or Filter, its SDCC_CParam, a Clone of that section owned by the page,
  // configuration, false).
  void SetUp(XmlNode* owner, XmlNode* section, XmlNode* third, XmlNode* configuration,
             bool project_level) {
    owner_ = owner;
    section_ = section;
    third_ = third;
    if (!project_level) owned_.reset(third);
    configuration_ = configuration;
    project_level_ = project_level;
  }
  XmlNode* owner() const { return owner_; }
  XmlNode* section() const { return section_; }
  XmlNode* third() const { return third_; }
  XmlNode* configuration() const { return configuration_; }
  bool project_level() const { return project_level_; }
  // Whether the seven optimisation switches are enabled, as the page last showed them.
  bool OptimisationSwitchesEnabled() const { return false; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* owner_ = nullptr;
  XmlNode* section_ = nullptr;
  XmlNode* third_ = nullptr;
  XmlNode* configuration_ = nullptr;
  std::unique_ptr<XmlNode> owned_;
  bool project_level_ = true;
};
