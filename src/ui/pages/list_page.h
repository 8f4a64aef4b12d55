// The listing tab. The editing arrives with the listing page; until then the tab stands empty.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class BuildEngine;

class CListPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 109;

  explicit CListPage(BuildEngine& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  void SetUp(XmlNode* list) { list_ = list; }
  XmlNode* list() const { return list_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] BuildEngine& engine_;
  XmlNode* list_ = nullptr;
};
