// The user-commands tab. The editing arrives with the user page; until then the tab stands
// empty.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CUserPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 110;

  explicit CUserPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  void SetUp(XmlNode* user) { user_ = user; }
  XmlNode* user() const { return user_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* user_ = nullptr;
};
