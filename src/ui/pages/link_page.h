// The "连接" tab: the SDCC_Linker section of the active configuration — whether the memory
// layout comes from the target page, the standard library, warnings to silence, placement
// addresses and sizes, segment names, library folders and files, further switches — with the
// live preview of the link switches.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/linker_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CLinkPage : public ui::PropertyPage, public res::LinkerDialog {
 public:
  explicit CLinkPage(ProjectSession& engine);
  ~CLinkPage() override;

  void SetUp(XmlNode* configuration, XmlNode* linker, XmlNode* output);
  XmlNode* configuration() const { return configuration_; }
  XmlNode* linker() const { return linker_; }
  XmlNode* output() const { return output_; }
  XmlNode* working_copy() const { return copy_.get(); }
  // The sheet's defaults button.
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnApply() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void Load();
  void MarkModified();
  std::string Preview();
  // Writes the list (Ram, Xstack, Code or Data) the field belongs to; true when one of its
  // values changed (not only the form it is written in).
  bool WriteAddressList(int field_id);
  void OnAddressLeft(int field_id);
  void OnPathButton(const char* key, int mode);

  ProjectSession& engine_;
  int modified_ = 0;
  // Texts of the edits.
  std::string preview_, misc_, code_segment_, const_segment_, warnings_;
  std::string address_[9];  // Ram's three, Xstack's two, Code's two, Data's two
  std::string library_folders_, library_files_;
  XmlNode* linker_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
  XmlNode* configuration_ = nullptr;
  XmlNode* output_ = nullptr;
};
