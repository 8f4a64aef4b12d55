// The "输出" tab: where the linked output goes and under which base name (both packed into
// OutName), program or library, debug information and the output format, all in the
// configuration's SDCC_Output section. The two radio buttons show the resulting file names.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/output_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class COutputPage : public ui::PropertyPage, public res::OutputDialog {
 public:
  explicit COutputPage(ProjectSession& engine);
  ~COutputPage() override;

  // Keeps the live section and makes the working copy; the default output name is what the
  // defaults button puts in the name field.
  void SetUp(XmlNode* output, std::string default_output_name);
  XmlNode* output() const { return live_; }
  const std::string& default_output_name() const { return default_output_name_; }
  // The sheet's defaults button.
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnApply() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  XmlNode* working_copy() const { return copy_.get(); }

 private:
  void Load();
  void MarkModified();
  void SetRadioTexts(const std::string& folder_and_name);
  void OnKindClicked(int out_type);
  void OnDebugInfoClicked();
  void OnFormatChanged();
  void OnNameChanged();
  void OnChooseFolder();

  ProjectSession& engine_;
  std::string default_output_name_;
  std::string name_;
  std::string folder_;
  XmlNode* live_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
  bool modified_ = false;
  // Flips on every click of the debug box: only an odd number of clicks changed it.
  bool debug_toggled_ = false;
};
