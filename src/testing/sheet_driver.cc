#include "testing/sheet_driver.h"

namespace ui {

ControlDriver::ControlDriver(ScriptedUiServices* services) {
  if (!services) {
    own_services_ = std::make_unique<ScriptedUiServices>();
    services = own_services_.get();
  }
  services_ = services;
  scope_ = std::make_unique<ScopedUiServices>(*services_);
}

ControlDriver::~ControlDriver() = default;

bool ControlDriver::Usable(int id) const {
  const ControlState* c = target().GetDlgItem(id);
  return c && c->enabled && c->visible;
}

bool ControlDriver::Focus(int id) {
  if (!Usable(id)) return false;
  BeforeFocus();
  target().MoveFocus(id);
  return true;
}

void ControlDriver::LeaveField(int id) {
  Dialog& dialog = target();
  if (dialog.GetFocus() == id) {
    dialog.MoveFocus(0);
  } else {
    dialog.Notify(id, Notification::kKillFocus);
  }
}

bool ControlDriver::TypeChars(int id, std::string_view text) {
  if (!Focus(id)) return false;
  for (char c : text) {
    Message message{MessageKind::kChar, id, static_cast<unsigned char>(c)};
    if (!Route(message)) target().DeliverToControl(message);
  }
  return true;
}

bool ControlDriver::ClearField(int id) {
  if (!Focus(id)) return false;
  // Bounded: a filter that drops backspace must not hang the test.
  for (size_t guard = target().GetDlgItemText(id).size() + 1;
       guard > 0 && !target().GetDlgItemText(id).empty(); --guard) {
    TypeChars(id, "\b");
  }
  return target().GetDlgItemText(id).empty();
}

bool ControlDriver::PressKey(int id, int virtual_key) {
  if (id != 0 && !Focus(id)) return false;
  Message message{MessageKind::kKeyDown, id, virtual_key};
  if (!Route(message)) target().DeliverToControl(message);
  return true;
}

bool ControlDriver::Click(int id) {
  if (!Focus(id)) return false;
  Dialog& dialog = target();
  ControlState* c = dialog.GetDlgItem(id);
  if (c->style & res::kAuto) {
    if (c->kind == res::ControlKind::kCheckBox) {
      c->check = (c->style & res::kThreeState) ? (c->check + 1) % 3
                                               : (c->check == kChecked ? kUnchecked : kChecked);
    } else if (c->kind == res::ControlKind::kRadio) {
      for (int other : dialog.RadioGroupOf(id)) dialog.CheckDlgButton(other, kUnchecked);
      dialog.CheckDlgButton(id, kChecked);
    }
  }
  if (!dialog.Notify(id, Notification::kClicked)) DefaultClick(id);
  return true;
}

bool ControlDriver::ChooseItem(int id, int index) {
  if (!Focus(id)) return false;
  if (index < 0 || index >= target().GetCount(id)) return false;
  target().SetCurSel(id, index);
  target().Notify(id, Notification::kSelChange);
  return true;
}

bool ControlDriver::ChooseItem(int id, std::string_view text) {
  Dialog& dialog = target();
  for (int i = 0; i < dialog.GetCount(id); ++i) {
    if (dialog.GetItemText(id, i) == text) return ChooseItem(id, i);
  }
  return false;
}

std::string ControlDriver::Text(int id) const { return target().GetDlgItemText(id); }
int ControlDriver::Check(int id) const { return target().IsDlgButtonChecked(id); }
int ControlDriver::Selection(int id) const { return target().GetCurSel(id); }
bool ControlDriver::Enabled(int id) const { return target().IsItemEnabled(id); }
bool ControlDriver::Visible(int id) const { return target().IsItemVisible(id); }

std::vector<std::string> ControlDriver::Items(int id) const {
  std::vector<std::string> items;
  for (int i = 0; i < target().GetCount(id); ++i) items.push_back(target().GetItemText(id, i));
  return items;
}

SheetDriver::SheetDriver(PropertySheet& sheet, ScriptedUiServices* services)
    : ControlDriver(services), sheet_(sheet) {
  sheet_.Create();
}

PropertyPage& SheetDriver::page() const {
  // A sheet without pages has nothing to drive; tests must not ask.
  return *sheet_.GetActivePage();
}

bool SheetDriver::SelectTab(int index) { return sheet_.SetActivePage(index); }

bool SheetDriver::SelectTab(std::string_view caption) {
  for (int i = 0; i < sheet_.GetPageCount(); ++i) {
    if (sheet_.GetPage(i)->tab_caption() == caption) return SelectTab(i);
  }
  return false;
}

std::vector<std::string> SheetDriver::Tabs() const {
  std::vector<std::string> tabs;
  for (int i = 0; i < sheet_.GetPageCount(); ++i) tabs.push_back(sheet_.GetPage(i)->tab_caption());
  return tabs;
}

DialogDriver::DialogDriver(Dialog& dialog, ScriptedUiServices* services)
    : ControlDriver(services), dialog_(dialog) {
  dialog_.Create();
}

void DialogDriver::DefaultClick(int id) {
  if (id == res::kIdOkButton) dialog_.OnOK();
  if (id == res::kIdCancelButton) dialog_.OnCancel();
}

}  // namespace ui
