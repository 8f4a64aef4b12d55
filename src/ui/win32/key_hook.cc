#include "ui/win32/key_hook.h"

#include "ui/win32/windows_api.h"

#include "ui/win32/dialog_mirror.h"

namespace ui::win32 {

namespace {

HHOOK g_hook = nullptr;
int g_users = 0;

DialogMirror* MirrorAbove(HWND window) {
  for (HWND w = window; w != nullptr; w = ::GetParent(w)) {
    if (DialogMirror* mirror = DialogMirror::Of(w)) return mirror;
  }
  return nullptr;
}

LRESULT CALLBACK GetMessageProc(int code, WPARAM removal, LPARAM lparam) {
  if (code == HC_ACTION && removal == PM_REMOVE) {
    MSG* msg = reinterpret_cast<MSG*>(lparam);
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN || msg->message == WM_CHAR) {
      DialogMirror* mirror = MirrorAbove(msg->hwnd);
      if (mirror != nullptr && mirror->RouteKey(*msg)) msg->message = WM_NULL;
    }
  }
  return ::CallNextHookEx(g_hook, code, removal, lparam);
}

}  // namespace

ScopedKeyHook::ScopedKeyHook() {
  if (g_users++ == 0) {
    g_hook = ::SetWindowsHookExW(WH_GETMESSAGE, GetMessageProc, nullptr, ::GetCurrentThreadId());
  }
}

ScopedKeyHook::~ScopedKeyHook() {
  if (--g_users == 0 && g_hook != nullptr) {
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
}

}  // namespace ui::win32
