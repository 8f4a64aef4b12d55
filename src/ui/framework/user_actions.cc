/*
 * Implements the simulated user on top of whatever dialog target() returns. Actions that act on a
 * control first focus it, which requires the control to exist, be enabled and be visible;
 * otherwise they return false and do nothing. Keys and characters are offered to Route first and
 * reach the control only when Route does not take them. SheetActions targets the sheet's active
 * page and routes through the sheet. DialogActions targets one dialog and turns unhandled OK and
 * Cancel clicks into OnOK and OnCancel.
 */
#include "ui/framework/user_actions.h"

namespace ui {

bool UserActions::Usable(int id) const {
  const ControlState* c = target().GetDlgItem(id);
  return c && c->enabled && c->visible;
}

bool UserActions::Focus(int id) {
  if (!Usable(id)) return false;
  // The hook runs before the focus moves; for a sheet it returns focus to the page first.
  BeforeFocus();
  target().MoveFocus(id);
  return true;
}

void UserActions::LeaveField(int id) {
  Dialog& dialog = target();
  // When the field holds the focus, moving the focus to no control makes it lose focus the normal
  // way. Otherwise the kill-focus notification is sent directly so leave handlers still run.
  if (dialog.GetFocus() == id) {
    dialog.MoveFocus(0);
  } else {
    dialog.Notify(id, Notification::kKillFocus);
  }
}

bool UserActions::TypeChars(int id, std::string_view text) {
  if (!Focus(id)) return false;
  for (char c : text) {
    // The unsigned cast keeps GBK bytes at 0x80 and above as positive keys rather than negative
    // ones.
    Message message{MessageKind::kChar, id, static_cast<unsigned char>(c)};
    if (!Route(message)) target().DeliverToControl(message);
  }
  return true;
}

bool UserActions::ClearField(int id) {
  if (!Focus(id)) return false;
  // Bounded: a filter that drops backspace must not hang the caller.
  for (size_t guard = target().GetDlgItemText(id).size() + 1;
       guard > 0 && !target().GetDlgItemText(id).empty(); --guard) {
    TypeChars(id, "\b");
  }
  return target().GetDlgItemText(id).empty();
}

bool UserActions::PressKey(int id, int virtual_key, bool alt) {
  // Id 0 sends the key without moving the focus.
  if (id != 0 && !Focus(id)) return false;
  Message message{MessageKind::kKeyDown, id, virtual_key};
  message.alt = alt;
  if (!Route(message)) target().DeliverToControl(message);
  return true;
}

bool UserActions::Click(int id) {
  if (!Focus(id)) return false;
  Dialog& dialog = target();
  ControlState* c = dialog.GetDlgItem(id);
  // Only automatic styles change state here. A three-state box goes through (check+1)%3, so 0, 1,
  // 2, then back to 0. A radio first unchecks every member of its group, then checks itself.
  if (c->style & res::kAuto) {
    if (c->kind == res::ControlKind::kCheckBox) {
      c->check = (c->style & res::kThreeState) ? (c->check + 1) % 3
                                               : (c->check == kChecked ? kUnchecked : kChecked);
    } else if (c->kind == res::ControlKind::kRadio) {
      for (int other : dialog.RadioGroupOf(id)) dialog.CheckDlgButton(other, kUnchecked);
      dialog.CheckDlgButton(id, kChecked);
    }
  }
  // Notify returning false means no handler took the click, so the subclass default applies.
  if (!dialog.Notify(id, Notification::kClicked)) DefaultClick(id);
  return true;
}

bool UserActions::ChooseItem(int id, int index) {
  if (!Focus(id)) return false;
  // The focus has already moved when an out-of-range index returns false.
  if (index < 0 || index >= target().GetCount(id)) return false;
  target().SetCurSel(id, index);
  target().Notify(id, Notification::kSelChange);
  return true;
}

// The first item whose text matches exactly is chosen; with no match, nothing is focused.
bool UserActions::ChooseItem(int id, std::string_view text) {
  Dialog& dialog = target();
  for (int i = 0; i < dialog.GetCount(id); ++i) {
    if (dialog.GetItemText(id, i) == text) return ChooseItem(id, i);
  }
  return false;
}

std::string UserActions::Text(int id) const { return target().GetDlgItemText(id); }
int UserActions::Check(int id) const { return target().IsDlgButtonChecked(id); }
int UserActions::Selection(int id) const { return target().GetCurSel(id); }
bool UserActions::Enabled(int id) const { return target().IsItemEnabled(id); }
bool UserActions::Visible(int id) const { return target().IsItemVisible(id); }

std::vector<std::string> UserActions::Items(int id) const {
  std::vector<std::string> items;
  for (int i = 0; i < target().GetCount(id); ++i) items.push_back(target().GetItemText(id, i));
  return items;
}

SheetActions::SheetActions(PropertySheet& sheet) : sheet_(sheet) { sheet_.Create(); }

PropertyPage& SheetActions::page() const {
  // A sheet without pages has nothing to act on; callers must not ask.
  return *sheet_.GetActivePage();
}

bool SheetActions::SelectTab(int index) { return sheet_.SetActivePage(index); }

bool SheetActions::SelectTab(std::string_view caption) {
  for (int i = 0; i < sheet_.GetPageCount(); ++i) {
    if (sheet_.GetPage(i)->tab_caption() == caption) return SelectTab(i);
  }
  return false;
}

std::vector<std::string> SheetActions::Tabs() const {
  std::vector<std::string> tabs;
  for (int i = 0; i < sheet_.GetPageCount(); ++i) tabs.push_back(sheet_.GetPage(i)->tab_caption());
  return tabs;
}

DialogActions::DialogActions(Dialog& dialog) : dialog_(dialog) { dialog_.Create(); }

// Only the OK and Cancel ids have a default; other unhandled clicks do nothing.
void DialogActions::DefaultClick(int id) {
  if (id == res::kIdOkButton) dialog_.OnOK();
  if (id == res::kIdCancelButton) dialog_.OnCancel();
}

}  // namespace ui
