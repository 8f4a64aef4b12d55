// Keeps a real dialog window and the framework's Dialog it shows in step. The framework's
// control states stay the truth that page code reads and writes: after each call into page
// code the window is brought up to date (Push), and what the user does in the window is
// read back into the states before the page hears of it, in the framework's terms
// (kChange, kClicked, kSelChange, the focus moving).
#pragma once

#include "ui/win32/windows_api.h"

#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/dialog.h"

namespace ui::win32 {

class DialogMirror {
 public:
  // after_event runs after every notification the page heard, before the windows are
  // brought up to date (the owner's chance to look at the sheet or end the dialog).
  // owner is the dialog whose control access and focus the controls answer through: the
  // dialog itself, or for a window placed inside another (Dialog::AttachChild) that one.
  DialogMirror(Dialog& dialog, std::function<void()> after_event, Dialog* owner = nullptr);
  ~DialogMirror();
  DialogMirror(const DialogMirror&) = delete;
  DialogMirror& operator=(const DialogMirror&) = delete;

  // The window made from the dialog's template; its controls stand in template order.
  void Attach(HWND window);
  HWND window() const { return window_; }
  Dialog& dialog() const { return dialog_; }

  // Brings every control window up to the framework's state; changes made this way are
  // not reported back as the user's.
  void Push();
  // A WM_COMMAND from one of the dialog's controls; true when it was one of ours.
  bool OnCommand(WPARAM wparam, LPARAM lparam);
  // A WM_DRAWITEM for one of the owner-drawn controls: a bar showing the control's text.
  bool OnDrawItem(LPARAM lparam);
  // Where keystrokes for the dialog's controls go first (a page's go through its sheet);
  // true consumes the message. Unset, the dialog's own PreTranslateMessage takes them.
  void set_route(std::function<bool(const Message&)> route) { route_ = std::move(route); }
  // A key-down or character message taken from the queue for a window of this dialog: it
  // goes through the route in the framework's form, a character as its GBK bytes one by
  // one. True when the route consumed it and the window must not see it.
  bool RouteKey(const MSG& message);

  // The control (a direct child of the dialog) that holds a window; 0 for none.
  int ControlIdOf(HWND inner) const;
  // True while Push changes the windows: their notifications are not the user's.
  bool pushing() const { return pushing_; }

  // The mirror that shows a window, or null.
  static DialogMirror* Of(HWND window);

 private:
  struct Shown {
    bool valid = false;
    ControlState state;
  };
  // A framework dialog placed inside this one, shown as a child window of its own.
  struct Child {
    Dialog* dialog = nullptr;
    std::vector<uint32_t> bytes;
    HWND window = nullptr;
    std::unique_ptr<DialogMirror> mirror;
    bool placed = false;
    uint32_t style = 0;
    res::Rect rect;
    bool visible = false;
  };
  static INT_PTR CALLBACK ChildProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void PushChildren();
  void PlaceChild(Child& child);
  void PushControl(size_t index);
  // Controls the framework made beyond the template get windows of their kind, over the
  // template's controls.
  void CreateExtraWindows();
  // The edit that stands over a list's item while it is edited in place: a window inside
  // the list, so that the list keeps its keys and its focus while it shows.
  void PushInPlaceEdit(size_t index);
  HWND WindowOf(int id) const;
  static LRESULT CALLBACK InPlaceEditProc(HWND window, UINT message, WPARAM wparam,
                                          LPARAM lparam);
  // The in-place edit lost the focus to another window: its list hears it as its own loss.
  void InPlaceFocusLost(size_t index, HWND gaining);
  void PushList(size_t index, const ControlState& state, const Shown& shown);
  void Pull(size_t index);
  void UserFocus(int id, bool gained);
  void Notified(int id, Notification code);

  Dialog& dialog_;
  Dialog& owner_;
  std::function<void()> after_event_;
  std::function<bool(const Message&)> route_;
  HWND window_ = nullptr;
  std::vector<HWND> controls_;  // the window of each framework control, by index
  size_t template_windows_ = 0;  // how many of them the template made
  std::vector<Shown> shown_;    // what each window shows
  int shown_focus_ = 0;
  bool pushing_ = false;
  std::vector<std::unique_ptr<Child>> children_;
  std::vector<HWND> in_place_edits_;  // by control index, null where none was needed yet
};

}  // namespace ui::win32
