// Keystrokes reach the framework's PreTranslateMessage before any window sees them, as in
// the framework's own message loop: a hook on the thread's queue hands every key-down and
// character message meant for a mirrored dialog to that dialog's route, and a consumed
// message is turned into nothing.
#pragma once

#include "ui/win32/windows_api.h"

#include <functional>

#include "ui/framework/control.h"

namespace ui::win32 {

// A key-down or character message in the framework's form, for the control target_id: a
// character goes as its GBK bytes one by one (a double-byte character as two messages, as
// in a window of the ANSI code page). True when the route consumed it (either byte).
bool RouteKeyMessage(const MSG& message, int target_id,
                     const std::function<bool(const Message&)>& route);

// Keys for a window outside every mirrored dialog (a property sheet's tabs and buttons) go
// through the route its top-level window registered; true consumes them.
using WindowKeyRoute = std::function<bool(const MSG&)>;
void SetWindowKeyRoute(HWND top, WindowKeyRoute route);
void ClearWindowKeyRoute(HWND top);

// Installs the hook for as long as one object lives (nested modal windows share it).
class ScopedKeyHook {
 public:
  ScopedKeyHook();
  ~ScopedKeyHook();
  ScopedKeyHook(const ScopedKeyHook&) = delete;
  ScopedKeyHook& operator=(const ScopedKeyHook&) = delete;
};

}  // namespace ui::win32
