// The "列表" tab: the folder for listing files and the assembler listing switches of the
// configuration's SDCC_List section. The C listing and linker map boxes only show CLan and
// Link; the page never writes those two keys.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/listing_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CListPage : public ui::PropertyPage, public res::ListingDialog {
 public:
  explicit CListPage(ProjectSession& engine);
  ~CListPage() override;

  // Keeps the live section and makes the working copy.
  void SetUp(XmlNode* list);
  XmlNode* list() const { return live_; }
  // The sheet's defaults button.
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnApply() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  XmlNode* working_copy() const { return copy_.get(); }

 private:
  // Indexes into check_, in the order the boxes are exchanged.
  enum Box { kAsm, kLink, kC, kLst, kRel, kSym, kBoxes };
  static constexpr int kBoxIds[kBoxes] = {kAsmListing, kLinkListing, kCListing,
                                          kLstFile,    kRelFile,     kSymFile};

  void Load();
  void MarkModified();
  void EnableFileBoxes();
  void OnAsmChanged();
  void OnChooseFolder();

  ProjectSession& engine_;
  bool modified_ = false;
  std::string folder_;
  int check_[kBoxes] = {};
  XmlNode* live_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
};
