/*
 * Keeps two process-wide pointers, the current services and a default. CurrentUiServices falls
 * back from current to default to one static console object. ScopedUiServices saves g_current and
 * puts it back, so nested scopes unwind in reverse order.
 */
#include "ui/framework/ui_services.h"

#include "ui/framework/console_ui_services.h"

namespace ui {

namespace {
UiServices* g_current = nullptr;
UiServices* g_default = nullptr;
}  // namespace

int DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kYesNo:
    case MessageButtons::kYesNoCancel:
      return kIdNo;
    default:
      return kIdOk;
  }
}

std::optional<std::string> UiServices::OpenFileDialog(const OpenFileRequest& request) {
  auto files = OpenFiles(request);
  // A chosen but empty list is treated like a cancel.
  if (!files || files->empty()) return std::nullopt;
  return files->front();
}

UiServices& CurrentUiServices() {
  if (g_current) return *g_current;
  if (g_default) return *g_default;
  // Built on first fallback and kept for the life of the process.
  static ConsoleUiServices console;
  return console;
}

void SetUiServices(UiServices* services) { g_current = services; }

void SetDefaultUiServices(UiServices* services) { g_default = services; }

ScopedUiServices::ScopedUiServices(UiServices& services) : previous_(g_current) {
  g_current = &services;
}

ScopedUiServices::~ScopedUiServices() { g_current = previous_; }

}  // namespace ui
