// Keystrokes reach the framework's PreTranslateMessage before any window sees them, as in
// the framework's own message loop: a hook on the thread's queue hands every key-down and
// character message meant for a mirrored dialog to that dialog's route, and a consumed
// message is turned into nothing.
#pragma once

namespace ui::win32 {

// Installs the hook for as long as one object lives (nested modal windows share it).
class ScopedKeyHook {
 public:
  ScopedKeyHook();
  ~ScopedKeyHook();
  ScopedKeyHook(const ScopedKeyHook&) = delete;
  ScopedKeyHook& operator=(const ScopedKeyHook&) = delete;
};

}  // namespace ui::win32
