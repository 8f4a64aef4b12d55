// A dialog built from a DialogTemplate, with its controls held in memory and addressed by
// id, the life cycle of the framework's dialog class, data exchange and notifications.
//
// Notifications arrive only from user actions (the drivers); setting a control's text or
// selection from code raises none, so page code never re-enters itself.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "res/dialog_template.h"
#include "ui/framework/control.h"

namespace ui {

class Dialog;

// Start of the last character of a GBK text, where a lead byte begins a two-byte
// character; backspace removes from there.
size_t LastCharacterStart(const std::string& text);

// Moves values between controls and a dialog's fields, in the direction of saving().
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool save) : dialog_(dialog), save_(save) {}
  bool saving() const { return save_; }
  bool failed() const { return failed_; }
  void Fail() { failed_ = true; }

  void Text(int id, std::string& value);
  void Check(int id, int& value);
  // Index of the checked radio within the group that starts at first_id; -1 for none.
  void Radio(int first_id, int& value);
  // Selected index of a combo or list box; -1 for none.
  void Index(int id, int& value);

 private:
  Dialog& dialog_;
  bool save_;
  bool failed_ = false;
};

// Called for every lookup of a control the dialog does not have (template id, control id).
using MissingControlObserver = void (*)(int template_id, int control_id);
void SetMissingControlObserver(MissingControlObserver observer);

class Dialog {
 public:
  using Handler = std::function<void()>;

  explicit Dialog(int template_id);
  // A dialog whose template is not among the plug-in's own (a host library's window).
  explicit Dialog(const res::DialogTemplate* dialog_template);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  int template_id() const { return template_id_; }
  const res::DialogTemplate* dialog_template() const { return template_; }

  // Creates the controls from the template and runs OnInitDialog. False when the
  // template is unknown. Creating twice does nothing the second time.
  bool Create();
  bool IsCreated() const { return created_; }
  // Creates the dialog and lets the current UiServices run it; returns the end code.
  int DoModal();
  void EndDialog(int result);
  bool IsEnded() const { return ended_; }
  int result() const { return result_; }

  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx);
  // save: controls to fields; otherwise fields to controls. False when validation failed.
  bool UpdateData(bool save = true);
  // True consumes the message. The default handles the dialog keys: Return presses OK,
  // Escape cancels.
  virtual bool PreTranslateMessage(const Message& message);
  virtual void OnOK();
  virtual void OnCancel();

  std::string GetWindowText() const { return window_text_; }
  void SetWindowText(const std::string& text) { window_text_ = text; }

  // Control access; unknown ids read as empty and ignore writes.
  // Null for an id the dialog's template does not have; such a lookup is also reported to the
  // observer below, since an id that drifted from its template would otherwise be silently
  // ignored.
  ControlState* GetDlgItem(int id);
  const ControlState* GetDlgItem(int id) const;
  const std::vector<ControlState>& controls() const { return controls_; }
  std::string GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const std::string& text);
  int IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, int state);
  // Checks id and clears the other radios with ids first..last.
  void CheckRadioButton(int first, int last, int id);
  void ModifyStyle(int id, uint32_t remove, uint32_t add);
  void EnableItem(int id, bool enable);
  bool IsItemEnabled(int id) const;
  void ShowItem(int id, bool show);
  bool IsItemVisible(int id) const;
  void SetSel(int id, int begin, int end);

  // Combo and list boxes. Indexes are 0-based; -1 means none or failure.
  int AddString(int id, const std::string& text);
  int InsertString(int id, int index, const std::string& text);
  int DeleteString(int id, int index);
  void ResetContent(int id);
  int GetCount(int id) const;
  std::string GetItemText(int id, int index) const;
  int GetCurSel(int id) const;
  // Out of range clears the selection and returns -1, as the list controls do.
  int SetCurSel(int id, int index);
  int FindStringExact(int id, const std::string& text) const;
  void SetItemData(int id, int index, uintptr_t data);
  uintptr_t GetItemData(int id, int index) const;

  // Keyboard focus inside the dialog (0 for none). SetFocus moves it silently; the
  // drivers use MoveFocus, which tells the controls that lose and gain it.
  int GetFocus() const { return focus_; }
  void SetFocus(int id) { focus_ = id; }
  void MoveFocus(int id);

  // Registers a handler, as a message map entry does; a second one for the same pair
  // replaces the first.
  void On(Notification code, int id, Handler handler);
  // Runs the handler; false when there is none.
  bool Notify(int id, Notification code);
  // What a control does with a character or key that nobody consumed on the way.
  void DeliverToControl(const Message& message);

  // A control the backend makes beyond the template (a window a control creates inside the
  // dialog); it is addressed like the others.
  void AddControl(ControlState control) { controls_.push_back(std::move(control)); }

  // Ids of the radio group the control belongs to, in template order.
  std::vector<int> RadioGroupOf(int id) const;

  // Another window placed inside this one, such as a host library's browser. Its controls
  // answer through this dialog's control access and notifications as if they were its own,
  // so drivers and the focus reach them; the child stays owned by whoever created it.
  void AttachChild(Dialog* child);
  void DetachChild(Dialog* child);
  const std::vector<Dialog*>& children() const { return children_; }
  // The window itself, as a parent sees it: style bits (kWsCaption, kWsBorder), place and
  // size in the parent, shown or not.
  uint32_t window_style() const { return window_style_; }
  void ModifyWindowStyle(uint32_t remove, uint32_t add) {
    window_style_ = (window_style_ & ~remove) | add;
  }
  res::Rect window_rect() const { return window_rect_; }
  void MoveWindow(res::Rect rect) { window_rect_ = rect; }
  bool IsWindowVisible() const { return window_visible_; }
  void ShowWindow(bool show) { window_visible_ = show; }

 private:
  ControlState* FindItem(int id);

  int template_id_;
  const res::DialogTemplate* template_;
  std::string window_text_;
  std::vector<ControlState> controls_;
  std::map<std::pair<int, Notification>, Handler> handlers_;
  bool created_ = false;
  bool ended_ = false;
  int result_ = 0;
  int focus_ = 0;
  std::vector<Dialog*> children_;
  uint32_t window_style_ = kWsCaption;
  res::Rect window_rect_;
  bool window_visible_ = false;
};

}  // namespace ui
