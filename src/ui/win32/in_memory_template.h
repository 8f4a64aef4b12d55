// The window system's form of a dialog resource, built in memory from one of our
// DialogTemplate tables so that real windows and the headless backend share the same rows:
// an extended dialog template (DLGTEMPLATEEX) whose texts are the tables' GBK texts in
// UTF-16.
#pragma once

#include <cstdint>
#include <vector>

#include "res/dialog_template.h"

namespace ui::win32 {

enum class TemplateUse {
  kPropertyPage,  // a child the property sheet places under its tabs
  kModal,         // a captioned pop-up run by DialogBoxIndirectParam
  kChild,         // a borderless window inside another dialog
};

// The window class and styles one of our control rows becomes.
struct ControlClass {
  uint16_t atom;  // the predefined class: button, edit, static, list box, combo box
  uint32_t style;
  uint32_t ex_style;
};
ControlClass ClassOf(const res::ControlTemplate& control);

// The bytes of the template, DWORD-aligned as the loader wants them; keep them alive while
// a window made from them exists (a property sheet reads them when a tab is first shown).
std::vector<uint32_t> BuildDialogTemplate(const res::DialogTemplate& dialog, TemplateUse use);

}  // namespace ui::win32
