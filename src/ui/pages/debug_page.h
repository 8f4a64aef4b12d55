// The "调试" tab: software simulator or a hardware debug driver, two start-up options for
// each, the drivers the host's McuDev.ini declares, and a driver's own settings dialog opened
// through its DllUv3Cap export. It edits DBGType, SWDbg and HWDbg of SDCC_Debug.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "abi/xml_node.h"
#include "res/debug_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CDebugPage : public ui::PropertyPage, public res::DebugDialog {
 public:
  explicit CDebugPage(ProjectSession& engine);
  ~CDebugPage() override;

  // Keeps the live SDCC_Debug section and makes the working copy.
  void SetUp(XmlNode* debug);
  XmlNode* debug() const { return live_; }
  XmlNode* working_copy() const { return copy_.get(); }
  // The sheet's defaults button.
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnApply() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  // Library names of the listed drivers, in list order.
  const std::vector<std::string>& drivers() const { return drivers_; }

 private:
  void FillDriverList();
  void Load();
  void MarkChanged();
  void StoreSoftwareOptions();
  void StoreDriverOptions();
  void OnDriverSettings();
  std::string SelectedDriver() const;

  ProjectSession& engine_;
  int sim_load_ = 0;
  int sim_run_to_main_ = 0;
  XmlNode* live_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
  std::vector<std::string> drivers_;
  bool changed_ = false;
};

// The driver settings button for one library, named as McuDev.ini names it: loads it, lets
// its DllUv3Cap show its settings dialog on the settings text the plug-in keeps for it, and
// keeps the new text in the name map and with the host.
void OpenDriverSettings(ProjectSession& session, const std::string& library_name);
