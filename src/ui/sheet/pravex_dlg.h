// The modal settings sheet for one element of the project tree: the project (its active
// configuration), a file group or a file. It picks the pages from the element's name, creates
// the file-level sections those pages need, and adds the "默认值" button that resets the page
// in front.
#pragma once

#include <string>

#include "ui/device/device_page.h"
#include "ui/framework/property_sheet.h"
#include "ui/pages/asm_page.h"
#include "ui/pages/c_param_page.h"
#include "ui/pages/debug_page.h"
#include "ui/pages/file_cfg_page.h"
#include "ui/pages/link_page.h"
#include "ui/pages/list_page.h"
#include "ui/pages/output_page.h"
#include "ui/pages/target_page.h"
#include "ui/pages/user_page.h"

class ProjectSession;
class XmlNode;

class CPravexDlg : public ui::PropertySheet {
 public:
  static constexpr int kDefaultsButton = 1046;

  enum class Kind { kNone, kProject, kGroup, kFile };

  CPravexDlg(ProjectSession& engine, XmlNode* node, std::string caption);

  bool OnInitDialog() override;
  bool PreTranslateMessage(const ui::Message& message) override;
  void OnDefaults();

  Kind kind() const { return kind_; }
  const std::string& title() const { return title_; }

  CCParamPage& c_param_page() { return c_param_page_; }
  CAsmPage& asm_page() { return asm_page_; }
  CDebugPage& debug_page() { return debug_page_; }
  CLinkPage& link_page() { return link_page_; }
  CListPage& list_page() { return list_page_; }
  COutputPage& output_page() { return output_page_; }
  CTargetPage& target_page() { return target_page_; }
  CUserPage& user_page() { return user_page_; }
  CFileCfgPage& file_cfg_page() { return file_cfg_page_; }
  CDevicePage& device_page() { return device_page_; }

 private:
  void SetUpProject(XmlNode* project);
  void SetUpGroup(XmlNode* group);
  void SetUpFile(XmlNode* file);
  // The element's SDCC_FileCfg, created with its defaults when missing.
  XmlNode* FileConfigOf(XmlNode* element);
  // The element's SDCC_CParam or SDCC_AsmParam, created in its file form when missing.
  XmlNode* CompilerSectionOf(XmlNode* element);
  XmlNode* AssemblerSectionOf(XmlNode* element);
  void AddCompilerPage(XmlNode* element, XmlNode* configuration);
  void AddAssemblerPage(XmlNode* element, XmlNode* configuration);
  void ReportWrongToolChain();
  std::string DefaultOutputName(XmlNode* configuration) const;

  ProjectSession& engine_;
  CCParamPage c_param_page_;
  CAsmPage asm_page_;
  CDebugPage debug_page_;
  CLinkPage link_page_;
  CListPage list_page_;
  COutputPage output_page_;
  CTargetPage target_page_;
  CUserPage user_page_;
  CFileCfgPage file_cfg_page_;
  CDevicePage device_page_;
  std::string title_;
  Kind kind_ = Kind::kNone;
};
