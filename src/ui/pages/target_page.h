// The "目标设备" tab: facts about the selected device, the clock, the data storage model and
// the code and external-data memory regions, all stored on the Configuration element itself.
// The only page that checks its input before it applies.
#pragma once

#include <memory>
#include <string>

#include "res/target_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;
class XmlNode;

class CTargetPage : public ui::PropertyPage, public res::TargetDialog {
 public:
  explicit CTargetPage(ProjectSession& engine);
  ~CTargetPage() override;

  // Keeps the live Configuration element and makes the working copy.
  void SetUp(XmlNode* configuration);
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnApply() override;
  bool PreTranslateMessage(const ui::Message& message) override;
  void DoDataExchange(ui::DataExchange& dx) override;

  XmlNode* working_copy() const { return copy_.get(); }
  bool modified() const { return modified_; }
  float clock_value() const { return clock_; }

 private:
  // regions: also show the stored regions, replacing what the fields hold.
  void Load(bool regions = true);
  void MarkModified();
  void OnClockKillFocus();
  void OnDataModelChange();
  void OnAddressKillFocus(int field);
  bool IsAddressField(int id) const;
  bool CheckRegions();
  bool CheckDataOverlap();
  void Refuse(int id, bool select_all);
  std::string CpuProperty() const;

  ProjectSession& engine_;
  std::string address_[12];  // start, length of code #0..#2, then data #0..#2
  XmlNode* live_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
  bool modified_ = false;
  float clock_ = 0.0f;
  bool restoring_defaults_ = false;
  bool data_model_changed_ = false;
};
