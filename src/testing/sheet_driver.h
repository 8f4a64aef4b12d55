// Test drivers that act as a user on a dialog or a property sheet: they type, click,
// choose, leave fields and press buttons the way the windows would deliver it, and read
// back what the controls show. While a driver lives it installs its own scripted services
// (unless given some), so message boxes are recorded and answered from its queue.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/dialog.h"
#include "ui/framework/property_sheet.h"
#include "testing/scripted_ui_services.h"

namespace ui {

class ControlDriver {
 public:
  explicit ControlDriver(ScriptedUiServices* services);
  virtual ~ControlDriver();
  ControlDriver(const ControlDriver&) = delete;
  ControlDriver& operator=(const ControlDriver&) = delete;

  // Each byte: through PreTranslateMessage, then the control, then its change
  // notification. "\b" is backspace. False when the control cannot take the focus.
  bool TypeChars(int id, std::string_view text);
  // Backspaces until the field is empty (each one a keystroke like any other).
  bool ClearField(int id);
  // A key-down message (Return, Escape, F2, ...) for the control.
  bool PressKey(int id, int virtual_key);
  // Focus, then the click: automatic check boxes toggle (three-state ones cycle
  // unchecked, checked, indeterminate), automatic radios take over their group.
  bool Click(int id);
  bool ChooseItem(int id, int index);
  bool ChooseItem(int id, std::string_view text);
  bool Focus(int id);
  // The focus leaves the field for no other control.
  void LeaveField(int id);
  void AnswerNextMessageBox(int answer) { services_->QueueAnswer(answer); }

  std::string Text(int id) const;
  int Check(int id) const;
  std::vector<std::string> Items(int id) const;
  int Selection(int id) const;
  bool Enabled(int id) const;
  bool Visible(int id) const;

  ScriptedUiServices& services() { return *services_; }
  const std::vector<ShownMessage>& messages() const { return services_->messages(); }

  // The dialog whose controls the actions address.
  virtual Dialog& target() const = 0;

 protected:
  virtual bool Route(const Message& message) = 0;
  virtual void BeforeFocus() {}
  // A click on a push button that no handler took.
  virtual void DefaultClick(int id) { (void)id; }

 private:
  bool Usable(int id) const;

  std::unique_ptr<ScriptedUiServices> own_services_;
  ScriptedUiServices* services_;
  std::unique_ptr<ScopedUiServices> scope_;
};

class SheetDriver : public ControlDriver {
 public:
  // Creates the sheet when it is not yet.
  explicit SheetDriver(PropertySheet& sheet, ScriptedUiServices* services = nullptr);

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

class DialogDriver : public ControlDriver {
 public:
  // Creates the dialog when it is not yet.
  explicit DialogDriver(Dialog& dialog, ScriptedUiServices* services = nullptr);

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
