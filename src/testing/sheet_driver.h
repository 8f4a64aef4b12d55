// Test drivers that act as a user on a dialog or a property sheet (the user actions), with
// their own scripted services installed while they live (unless given some), so message
// boxes are recorded and answered from the test's queue.
#pragma once

#include <memory>

#include "testing/scripted_ui_services.h"
#include "ui/framework/user_actions.h"

namespace ui {

// Comes first among a driver's bases: the services stand before the window is created.
class DriverServices {
 public:
  explicit DriverServices(ScriptedUiServices* services);
  ~DriverServices();
  DriverServices(const DriverServices&) = delete;
  DriverServices& operator=(const DriverServices&) = delete;

  void AnswerNextMessageBox(int answer) { services_->QueueAnswer(answer); }
  ScriptedUiServices& services() { return *services_; }
  const std::vector<ShownMessage>& messages() const { return services_->messages(); }

 private:
  std::unique_ptr<ScriptedUiServices> own_services_;
  ScriptedUiServices* services_;
  std::unique_ptr<ScopedUiServices> scope_;
};

class SheetDriver : public DriverServices, public SheetActions {
 public:
  explicit SheetDriver(PropertySheet& sheet, ScriptedUiServices* services = nullptr)
      : DriverServices(services), SheetActions(sheet) {}
};

class DialogDriver : public DriverServices, public DialogActions {
 public:
  explicit DialogDriver(Dialog& dialog, ScriptedUiServices* services = nullptr)
      : DriverServices(services), DialogActions(dialog) {}
};

}  // namespace ui
