/*
 * Turns a dialog's controls into one text line each. A static control with kStaticId is not
 * printed; its text is held as the label of the control right after it only. Hidden controls,
 * group boxes and owner-draw buttons print nothing but still use up a pending label. RenderSheet
 * writes the title and the tab row, with the front tab in brackets, and then each page after
 * making sure its window exists.
 */
#include "ui/framework/sheet_render.h"

namespace ui {

namespace {

const char* CheckMark(int state) {
  switch (state) {
    case kChecked: return "[x]";
    case kIndeterminate: return "[-]";
    default: return "[ ]";
  }
}

void RenderControls(const Dialog& dialog, std::string& out) {
  std::string pending_label;
  for (const ControlState& c : dialog.controls()) {
    if (c.kind == res::ControlKind::kStatic && c.id == res::kStaticId) {
      // The label carries over to exactly one following control.
      pending_label = c.text;
      continue;
    }
    std::string label = pending_label;
    pending_label.clear();
    if (!c.visible || c.kind == res::ControlKind::kGroupBox ||
        c.kind == res::ControlKind::kOwnerDrawButton) {
      continue;
    }
    std::string line = "  ";
    switch (c.kind) {
      case res::ControlKind::kCheckBox:
      case res::ControlKind::kRadio:
        line += std::string(CheckMark(c.check)) + " " + c.text;
        break;
      case res::ControlKind::kButton:
        line += "<" + c.text + ">";
        break;
      case res::ControlKind::kStatic:
        line += c.text;
        break;
      case res::ControlKind::kEdit:
        // An edit without a label shows its id, for example "#1067".
        line += (label.empty() ? std::string("#") + std::to_string(c.id) : label) + " \"" +
                c.text + "\"";
        break;
      case res::ControlKind::kComboBox:
      case res::ControlKind::kListBox: {
        line += label.empty() ? std::string("#") + std::to_string(c.id) : label;
        // A list box shows all its items joined with " | "; a combo box shows its current text
        // from GetDlgItemText.
        if (c.kind == res::ControlKind::kListBox) {
          for (size_t i = 0; i < c.items.size(); ++i) {
            line += (i == 0 ? " " : " | ") + c.items[i].text;
          }
        } else {
          line += " \"" + dialog.GetDlgItemText(c.id) + "\"";
        }
        break;
      }
      default:
        break;
    }
    if (!c.enabled) line += " (disabled)";
    out += line + "\n";
  }
  for (const Dialog* child : dialog.children()) {
    // Child dialogs are listed after the parent's own controls, only while they are visible, and
    // recursively.
    if (child->IsWindowVisible()) RenderControls(*child, out);
  }
}

}  // namespace

std::string RenderDialog(const Dialog& dialog) {
  std::string out = dialog.GetWindowText() + "\n";
  RenderControls(dialog, out);
  return out;
}

std::string RenderSheet(PropertySheet& sheet) {
  std::string out = sheet.GetWindowText() + "\ntabs:";
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    const std::string& tab = sheet.GetPage(i)->tab_caption();
    // For example, with three tabs and active index 1: "tabs: a | [b] | c".
    out += (i == 0 ? " " : " | ") + (i == sheet.GetActiveIndex() ? "[" + tab + "]" : tab);
  }
  out += "\n";
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    // EnsurePageCreated does not mark the page shown, so rendering does not bring the page into
    // apply or reset.
    sheet.EnsurePageCreated(i);
    out += "== " + sheet.GetPage(i)->tab_caption() + "\n";
    RenderControls(*sheet.GetPage(i), out);
  }
  if (sheet.HasExtraButton()) out += "<" + sheet.extra_button_text() + ">\n";
  return out;
}

}  // namespace ui
