#include "ui/pages/file_cfg_page.h"

#include <cstdio>
#include <ctime>

#include "os/file_system.h"
#include "project/project_session.h"

int FileTypeIndex(int32_t file_type) {
  switch (file_type) {
    case 1: return 0;   // C source
    case 2: return 1;   // assembler
    case 3: return 2;   // C++ source
    case 4: return 3;   // header
    case 10: return 4;  // library
    case 6: return 5;   // object
    case 8: return 6;   // text
    default: return file_type <= 0 ? -1 : 7;  // other
  }
}

std::string FormatFileDate(int64_t seconds) {
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t time = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&time);
  if (local == nullptr) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%s, %s %02d, %d", kDays[local->tm_wday],
                kMonths[local->tm_mon], local->tm_mday, local->tm_year + 1900);
  return text;
}

CFileCfgPage::CFileCfgPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {
  On(ui::Notification::kClicked, kIncludeInBuild, [this] { OnSwitchClicked(); });
  On(ui::Notification::kClicked, kUseOwnSettings, [this] { OnSwitchClicked(); });
}

CFileCfgPage::~CFileCfgPage() = default;

void CFileCfgPage::SetUp(XmlNode* configuration, XmlNode* element, XmlNode* file_cfg,
                         int file_mode) {
  configuration_ = configuration;
  element_ = element;
  element_copy_.reset(element ? element->Clone() : nullptr);
  file_cfg_ = file_cfg;
  file_cfg_copy_.reset(file_cfg ? file_cfg->Clone() : nullptr);
  file_mode_ = file_mode;
}

void CFileCfgPage::DoDataExchange(ui::DataExchange& dx) {
  dx.Text(kPath, path_);
  dx.Index(kType, type_index_);
  dx.Text(kSize, size_);
  dx.Text(kDate, date_);
  dx.Check(kIncludeInBuild, include_in_build_);
  dx.Check(kUseOwnSettings, use_own_settings_);
}

bool CFileCfgPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  Load();
  return true;
}

void CFileCfgPage::LoadFile() {
  const char* relative = element_copy_ ? element_copy_->GetAttribute("RelativePath") : nullptr;
  std::string full = relative ? engine_.ResolveProjectPath(relative) : "";
  path_ = relative ? engine_.MakeRelativePath(full) : "";
  int32_t file_type = 0;
  if (element_copy_) element_copy_->GetAttributeInt("FileType", &file_type);
  type_index_ = FileTypeIndex(file_type);
  // The file is looked up where the project puts it, not against whatever folder happens
  // to be current.
  if (!full.empty() && engine_.fs->Exists(full) && !engine_.fs->IsFolder(full)) {
    size_ = std::to_string(engine_.fs->Size(full)) + " Bytes";
    date_ = FormatFileDate(engine_.fs->LastWriteTime(full));
  }
  // Only libraries and objects have a memory layout to show; the lists stay empty anyway.
  bool placed = file_type == 10 || file_type == 6;
  for (int id : kMemoryLists) {
    if (placed) {
      EnableItem(id, true);
    } else {
      SetCurSel(id, 0);
    }
  }
}

void CFileCfgPage::Load() {
  if (file_mode_ == 1) {
    LoadFile();
  } else {
    for (int id : {kMemoryLists[0], kMemoryLists[1], kMemoryLists[2], kType, kPath, kSize, kDate}) {
      EnableItem(id, false);
    }
  }
  int32_t include = 0, own = 0;
  if (file_cfg_copy_) {
    file_cfg_copy_->GetAttributeInt("IncBld", &include);
    file_cfg_copy_->GetAttributeInt("UseLocl", &own);
  }
  include_in_build_ = include;
  use_own_settings_ = own;
  UpdateData(false);
  // Apply is offered at once; only a click decides whether it stores anything.
  SetModified(true);
}

void CFileCfgPage::MarkChanged() {
  SetModified(true);
  changed_ = true;
}

void CFileCfgPage::OnSwitchClicked() {
  UpdateData(true);
  if (file_cfg_copy_) {
    file_cfg_copy_->SetAttributeInt("UseLocl", use_own_settings_);
    file_cfg_copy_->SetAttributeInt("IncBld", include_in_build_);
  }
  MarkChanged();
}

void CFileCfgPage::RestoreDefaults() {
  include_in_build_ = ui::kIndeterminate;
  use_own_settings_ = ui::kIndeterminate;
  if (file_cfg_copy_) {
    file_cfg_copy_->SetAttributeInt("UseLocl", 2);
    file_cfg_copy_->SetAttributeInt("IncBld", 2);
  }
  MarkChanged();
  UpdateData(false);
}

bool CFileCfgPage::OnApply() {
  if (changed_ && file_cfg_copy_) {
    // The element copy carries no change of this page. Taken afresh, it cannot put back
    // marks that other pages set on the live element since the sheet opened (the compiler
    // page's Rebuild after an earlier Apply).
    if (element_ != nullptr) element_copy_.reset(element_->Clone());
    if (element_copy_) engine_.ReplaceNode(element_, element_copy_.get());
    engine_.ReplaceNode(file_cfg_, file_cfg_copy_.get());
    changed_ = false;
    engine_.NoteChangeLevel(3);
  }
  return PropertyPage::OnApply();
}
