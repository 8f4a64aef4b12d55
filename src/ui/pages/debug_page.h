// The debug tab. The editing and the driver list arrive with the debug page; until then the
// tab stands empty.
#pragma once

#include <memory>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CDebugPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 309;

  explicit CDebugPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  void SetUp(XmlNode* debug) { debug_ = debug; }
  XmlNode* debug() const { return debug_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* debug_ = nullptr;
};
