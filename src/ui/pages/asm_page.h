// The "ASM" tab: one SDCC_AsmParam section, of the active configuration (project level) or
// of a File or Filter (file level, where each switch can defer to the enclosing level), with
// the live preview of the switches the assembler gets.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/assembler_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CAsmPage : public ui::PropertyPage, public res::AssemblerDialog {
 public:
  explicit CAsmPage(ProjectSession& engine);
  ~CAsmPage() override;

  // Project level: (SDCC_Output, SDCC_List, SDCC_AsmParam, null, true). File level: (a Clone
  // of the element's SDCC_AsmParam owned by the page, the File or Filter, its SDCC_AsmParam,
  // configuration, false).
  void SetUp(XmlNode* first, XmlNode* second, XmlNode* section, XmlNode* configuration,
             bool project_level);
  XmlNode* first() const { return first_; }
  XmlNode* second() const { return second_; }
  XmlNode* section() const { return section_; }
  XmlNode* configuration() const { return configuration_; }
  bool project_level() const { return project_level_; }
  XmlNode* working_copy() const { return copy_.get(); }
  // The sheet's defaults button.
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnApply() override;
  bool PreTranslateMessage(const ui::Message& message) override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void Load();
  void MarkModified();
  std::string Preview();
  void OnIncludeButton();

  ProjectSession& engine_;
  int checks_[4] = {};
  std::string preview_, misc_, include_;
  XmlNode* section_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
  XmlNode* first_ = nullptr;
  XmlNode* second_ = nullptr;
  std::unique_ptr<XmlNode> owned_first_;
  bool modified_ = false;
  bool project_level_ = true;
  XmlNode* configuration_ = nullptr;
};
