// A user at the keyboard and mouse of a dialog or a property sheet: typing, clicking,
// choosing, leaving fields and pressing buttons the way the windows deliver it, and reading
// back what the controls show. The test drivers and the scripted sheets of the pravex
// command both act through these classes, so a script does exactly what a test proves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/dialog.h"
#include "ui/framework/property_sheet.h"

namespace ui {

class UserActions {
 public:
  UserActions() = default;
  virtual ~UserActions() = default;
  UserActions(const UserActions&) = delete;
  UserActions& operator=(const UserActions&) = delete;

  // Each byte: through PreTranslateMessage, then the control, then its change
  // notification. "\b" is backspace. False when the control cannot take the focus.
  bool TypeChars(int id, std::string_view text);
  // Backspaces until the field is empty (each one a keystroke like any other).
  bool ClearField(int id);
  // A key-down message (Return, Escape, F2, ...) for the control; alt holds the Alt key.
  bool PressKey(int id, int virtual_key, bool alt = false);
  // Focus, then the click: automatic check boxes toggle (three-state ones cycle
  // unchecked, checked, indeterminate), automatic radios take over their group.
  bool Click(int id);
  bool ChooseItem(int id, int index);
  bool ChooseItem(int id, std::string_view text);
  bool Focus(int id);
  // The focus leaves the field for no other control.
  void LeaveField(int id);

  std::string Text(int id) const;
  int Check(int id) const;
  std::vector<std::string> Items(int id) const;
  int Selection(int id) const;
  bool Enabled(int id) const;
  bool Visible(int id) const;

  // The dialog whose controls the actions address.
  virtual Dialog& target() const = 0;

 protected:
  virtual bool Route(const Message& message) = 0;
  virtual void BeforeFocus() {}
  // A click on a push button that no handler took.
  virtual void DefaultClick(int id) { (void)id; }

 private:
  bool Usable(int id) const;
};

class SheetActions : public UserActions {
 public:
  // Creates the sheet when it is not yet.
  explicit SheetActions(PropertySheet& sheet);

  PropertySheet& sheet() const { return sheet_; }
  PropertyPage& page() const;
  Dialog& target() const override { return page(); }

  bool SelectTab(int index);
  bool SelectTab(std::string_view caption);
  bool PressOk() { return sheet_.PressOk(); }
  bool PressApply() { return sheet_.PressApply(); }
  void PressCancel() { sheet_.PressCancel(); }
  bool PressDefaults() { return sheet_.PressExtraButton(); }
  std::vector<std::string> Tabs() const;

 protected:
  bool Route(const Message& message) override { return sheet_.RouteMessage(message); }
  void BeforeFocus() override { sheet_.ReturnFocusToPage(); }

 private:
  PropertySheet& sheet_;
};

class DialogActions : public UserActions {
 public:
  // Creates the dialog when it is not yet.
  explicit DialogActions(Dialog& dialog);

  Dialog& target() const override { return dialog_; }
  void PressOk() { Click(res::kIdOkButton); }
  void PressCancel() { Click(res::kIdCancelButton); }

 protected:
  bool Route(const Message& message) override { return dialog_.PreTranslateMessage(message); }
  void DefaultClick(int id) override;

 private:
  Dialog& dialog_;
};

}  // namespace ui
