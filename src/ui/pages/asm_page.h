// The assembler tab. The editing arrives with the assembler page; until then the tab stands
// empty.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CAsmPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 115;

  explicit CAsmPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  // Project level: (SDCC_Output, SDCC_List, SDCC_AsmParam, null, true). File level: (a Clone
  // of the element's SDCC_AsmParam owned by the page, the File or Filter, its SDCC_AsmParam,
  // configuration, false).
  void SetUp(XmlNode* first, XmlNode* second, XmlNode* section, XmlNode* configuration,
             bool project_level) {
    first_ = first;
    if (!project_level) owned_.reset(first);
    second_ = second;
    section_ = section;
    configuration_ = configuration;
    project_level_ = project_level;
  }
  XmlNode* first() const { return first_; }
  XmlNode* second() const { return second_; }
  XmlNode* section() const { return section_; }
  XmlNode* configuration() const { return configuration_; }
  bool project_level() const { return project_level_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* first_ = nullptr;
  XmlNode* second_ = nullptr;
  XmlNode* section_ = nullptr;
  XmlNode* configuration_ = nullptr;
  std::unique_ptr<XmlNode> owned_;
  bool project_level_ = true;
};
