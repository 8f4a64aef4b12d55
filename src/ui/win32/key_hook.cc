/*
 * A hook on this thread's message queue catches key-down, system key-down and character messages
 * as they are taken from the queue. It walks up from the target window to the nearest mirrored
 * dialog and lets that dialog route the key; otherwise it uses the first ancestor with a
 * registered window route. A consumed message becomes WM_NULL. ScopedKeyHook counts its users so
 * that only one hook is installed.
 */
#include "ui/win32/key_hook.h"

#include <map>

#include "os/win32/wide_text.h"
#include "ui/win32/dialog_mirror.h"

namespace ui::win32 {

namespace {

HHOOK g_hook = nullptr;
// Counts live ScopedKeyHook objects: the hook goes in when this goes from 0 to 1 and comes out
// when it goes from 1 to 0.
int g_users = 0;

std::map<HWND, WindowKeyRoute>& WindowRoutes() {
  static std::map<HWND, WindowKeyRoute> routes;
  return routes;
}

bool RouteOutsideMirrors(const MSG& msg) {
  for (HWND w = msg.hwnd; w != nullptr; w = ::GetParent(w)) {
    auto found = WindowRoutes().find(w);
    if (found != WindowRoutes().end()) {
      // Copied first, so that erasing the map entry during the call cannot destroy the function
      // while it runs.
      WindowKeyRoute route = found->second;  // the route may end the window
      return route(msg);
    }
  }
  return false;
}

DialogMirror* MirrorAbove(HWND window) {
  for (HWND w = window; w != nullptr; w = ::GetParent(w)) {
    if (DialogMirror* mirror = DialogMirror::Of(w)) return mirror;
  }
  return nullptr;
}

LRESULT CALLBACK GetMessageProc(int code, WPARAM removal, LPARAM lparam) {
  // Only removed messages count, so a message that is peeked at and left in the queue is not
  // routed twice.
  if (code == HC_ACTION && removal == PM_REMOVE) {
    MSG* msg = reinterpret_cast<MSG*>(lparam);
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN || msg->message == WM_CHAR) {
      DialogMirror* mirror = MirrorAbove(msg->hwnd);
      bool consumed = mirror != nullptr ? mirror->RouteKey(*msg) : RouteOutsideMirrors(*msg);
      if (consumed) msg->message = WM_NULL;
    }
  }
  return ::CallNextHookEx(g_hook, code, removal, lparam);
}

}  // namespace

bool RouteKeyMessage(const MSG& msg, int target_id,
                     const std::function<bool(const Message&)>& route) {
  Message message;
  message.target_id = target_id;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
    message.kind = MessageKind::kKeyDown;
    message.key = static_cast<int>(msg.wParam);
    // For WM_SYSKEYDOWN, bit 29 of lParam is set when Alt is held. Otherwise a negative
    // GetKeyState value means Alt is down.
    message.alt = msg.message == WM_SYSKEYDOWN ? (msg.lParam & (1 << 29)) != 0
                                               : ::GetKeyState(VK_MENU) < 0;
    return route(message);
  }
  if (msg.message != WM_CHAR) return false;
  wchar_t c = static_cast<wchar_t>(msg.wParam);
  // Half of a surrogate pair has no GBK form; the window takes it as it is.
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  message.kind = MessageKind::kChar;
  bool consumed = false;
  // A double-byte character gives two messages here; the result is true if either byte was
  // consumed.
  for (char byte : os::WideToGbk(std::wstring_view(&c, 1))) {
    message.key = static_cast<unsigned char>(byte);
    if (route(message)) consumed = true;
  }
  return consumed;
}

void SetWindowKeyRoute(HWND top, WindowKeyRoute route) { WindowRoutes()[top] = std::move(route); }

void ClearWindowKeyRoute(HWND top) { WindowRoutes().erase(top); }

ScopedKeyHook::ScopedKeyHook() {
  if (g_users++ == 0) {
    g_hook = ::SetWindowsHookExW(WH_GETMESSAGE, GetMessageProc, nullptr, ::GetCurrentThreadId());
  }
}

ScopedKeyHook::~ScopedKeyHook() {
  // The null check covers a SetWindowsHookExW call that failed and left g_hook null.
  if (--g_users == 0 && g_hook != nullptr) {
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
}

}  // namespace ui::win32
