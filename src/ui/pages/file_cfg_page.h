// The "属性" tab of a file or a file group: for a file its path, type, size and date; for both
// the two three-state switches of the element's SDCC_FileCfg section, IncBld (take part in
// the build) and UseLocl (use the element's own compile settings).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/file_config_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CFileCfgPage : public ui::PropertyPage, public res::FileConfigDialog {
 public:
  explicit CFileCfgPage(ProjectSession& engine);
  ~CFileCfgPage() override;

  // file_mode: 1 for a File, 0 for a Filter. The page keeps copies of the element and of its
  // section.
  void SetUp(XmlNode* configuration, XmlNode* element, XmlNode* file_cfg, int file_mode);
  XmlNode* configuration() const { return configuration_; }
  XmlNode* element() const { return element_; }
  XmlNode* file_cfg() const { return file_cfg_; }
  int file_mode() const { return file_mode_; }
  // The sheet's defaults button.
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnApply() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  XmlNode* section_copy() const { return file_cfg_copy_.get(); }

 private:
  void Load();
  void LoadFile();
  void MarkChanged();
  void OnSwitchClicked();

  ProjectSession& engine_;
  std::string path_;
  int type_index_ = -1;
  std::string size_;
  std::string date_;
  int include_in_build_ = 0;
  int use_own_settings_ = 0;
  XmlNode* configuration_ = nullptr;
  XmlNode* element_ = nullptr;
  std::unique_ptr<XmlNode> element_copy_;
  XmlNode* file_cfg_ = nullptr;
  std::unique_ptr<XmlNode> file_cfg_copy_;
  bool changed_ = false;
  int file_mode_ = 0;
};

// FileType to the index of the type list: -1 (no selection) for 0 and below.
int FileTypeIndex(int32_t file_type);
// "%a, %b %d, %Y" of a time in seconds since the epoch, in local time with English names.
std::string FormatFileDate(int64_t seconds);
