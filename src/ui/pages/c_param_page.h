// The "C/C++" tab: one SDCC_CParam section, of the active configuration (project level) or
// of a File or Filter (file level, where every choice can also defer to the enclosing
// level), with the live preview of the switches sdcc gets.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/compiler_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CCParamPage : public ui::PropertyPage, public res::CompilerDialog {
 public:
  explicit CCParamPage(ProjectSession& engine);
  ~CCParamPage() override;

  // Project level: (configuration, its SDCC_CParam, its SDCC_Output, null, true). File level:
  // (File or Filter, its SDCC_CParam, a Clone of that section owned by the page,
  // configuration, false).
  void SetUp(XmlNode* owner, XmlNode* section, XmlNode* third, XmlNode* configuration,
             bool project_level);
  XmlNode* owner() const { return owner_; }
  XmlNode* section() const { return section_; }
  XmlNode* third() const { return third_; }
  XmlNode* configuration() const { return configuration_; }
  bool project_level() const { return project_level_; }
  XmlNode* working_copy() const { return copy_.get(); }
  // Whether the seven optimisation switches are enabled, as the page last showed them;
  // false while the page has not been in front.
  bool OptimisationSwitchesEnabled() const { return WasShown() && switches_enabled_ != 0; }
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
  std::string Preview(int32_t* goal);
  void ApplyEnableRule();
  void WriteLanguage();
  void WriteOpt();
  void OnGoalChange();
  void OnIncludeButton();

  ProjectSession& engine_;
  int switches_enabled_ = 0;
  int checks_[16] = {};  // Language fields 1 to 9, then Opt fields 2 to 8
  std::string definitions_, misc_, preview_, include_;
  int goal_ = -1;
  XmlNode* section_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
  XmlNode* owner_ = nullptr;
  XmlNode* third_ = nullptr;
  XmlNode* configuration_ = nullptr;
  std::unique_ptr<XmlNode> owned_third_;
  bool modified_ = false;
  bool project_level_ = true;
  int32_t effective_goal_ = -1;
};

// The keystroke filter of the definitions fields (compiler and assembler pages): true when
// the character may reach the field.
bool PassesDefinitionFilter(int character);
