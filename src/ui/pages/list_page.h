// The listing tab. The editing arrives with the listing page; until then the tab stands empty.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CListPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 109;

  explicit CListPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  void SetUp(XmlNode* list) { list_ = list; }
  XmlNode* list() const { return list_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* list_ = nullptr;
};
