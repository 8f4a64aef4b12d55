// The output tab (output folder and name, kind, debug information, format). The editing
// arrives with the output page; until then the tab stands empty.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "abi/xml_node.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class COutputPage : public ui::PropertyPage {
 public:
  static constexpr int kTemplateId = 107;

  explicit COutputPage(ProjectSession& engine) : PropertyPage(kTemplateId), engine_(engine) {}

  void SetUp(XmlNode* output, std::string default_output_name) {
    output_ = output;
    default_output_name_ = std::move(default_output_name);
  }
  XmlNode* output() const { return output_; }
  const std::string& default_output_name() const { return default_output_name_; }
  // The sheet's defaults button.
  void RestoreDefaults() {}

 private:
  [[maybe_unused]] ProjectSession& engine_;
  XmlNode* output_ = nullptr;
  std::string default_output_name_;
};
