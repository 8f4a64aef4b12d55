// The "连接" tab: the SDCC_Linker section of the active configuration — whether the memory
// layout comes from the target page, the standard library, warnings to silence, placement
// addresses and sizes, segment names, library folders and files, further switches — with the
// live preview of the link switches.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CLinkPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 113;

  // Control ids.
  static constexpr int kUseTarget = 1035;
  static constexpr int kNoStandardLibrary = 1018;
  static constexpr int kWarnings = 1034;
  static constexpr int kCodeSegment = 1020;
  static constexpr int kConstSegment = 1021;
  static constexpr int kLibraryFiles = 1038;
  static constexpr int kLibraryFilesButton = 1039;
  static constexpr int kLibraryFolders = 1016;
  static constexpr int kLibraryFoldersButton = 1017;
  static constexpr int kMisc = 1106;
  static constexpr int kPreview = 1093;
  // The nine address fields, grouped by the list they are stored in: Ram, Xstack, Code, Data.
  static constexpr int kXramStart = 1007, kXramLength = 1008, kIramLength = 1014;
  static constexpr int kXstackStart = 1009, kStackStart = 1010;
  static constexpr int kCodeStart = 1011, kCodeLength = 1012;
  static constexpr int kDataStart = 1013, kDataLength = 1015;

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
