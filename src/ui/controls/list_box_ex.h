// An owner-drawn list whose items are edited in place: an edit over the item and a
// browse button beside it, reordering by keyboard and by dragging. Headless, the list
// works on the items of a list-box control of a created Dialog, and the mouse and keyboard
// arrive as the methods in the "user" section.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "res/dialog_template.h"

namespace ui {

class Dialog;
class CListBoxEx;

// The record of the control message the in-place controls send to the list.
struct ControlMessageRecord {
  int sender = 0;
  int code = 0;
  int value = 0;
  int x = 0;
  int y = 0;
};
inline constexpr int kCodeKey = 1;
inline constexpr int kCodeBrowse = 2;
inline constexpr int kCodeFocusLost = 3;
// Window identities a focus-lost message names.
inline constexpr int kWindowNone = 0;
inline constexpr int kWindowInPlaceEdit = 1;
inline constexpr int kWindowInPlaceButton = 2;
inline constexpr int kWindowList = -2;

class CInPlaceEdit {
 public:
  explicit CInPlaceEdit(CListBoxEx* list) : list_(list) {}
  bool visible() const { return visible_; }
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) {
    text_ = text;
    all_selected_ = false;
  }
  // The edit opens with all its text selected: the first key replaces it.
  void SelectAll() { all_selected_ = !text_.empty(); }
  bool all_selected() const { return all_selected_; }
  // A character typed at the caret (the end of the text); "\b" removes the character before
  // it, a whole GBK character; the selection goes first.
  void Type(char c);
  // The Delete key: removes the selection (there is nothing after the caret).
  void Delete();
  void Show(bool show) { visible_ = show; }
  // Return and Escape go to the list; the key is consumed either way.
  void KeyDown(int virtual_key);
  void LoseFocus(int new_window);

 private:
  CListBoxEx* list_;
  bool visible_ = false;
  bool all_selected_ = false;
  std::string text_;
};

class CInPlaceButton {
 public:
  explicit CInPlaceButton(CListBoxEx* list) : list_(list) {}
  bool visible() const { return visible_; }
  bool clicking() const { return clicking_ != 0; }
  void Show(bool show) { visible_ = show; }
  void KeyDown(int virtual_key);
  void Click();
  void LoseFocus(int new_window);

 private:
  CListBoxEx* list_;
  bool visible_ = false;
  int clicking_ = 0;
};

class CListBoxEx {
 public:
  // The flag that shows the browse button beside the edit.
  static constexpr uint32_t kBrowseButton = 0x4000;
  enum class Focus { kElsewhere, kList, kEdit, kButton };

  CListBoxEx();
  virtual ~CListBoxEx();
  CListBoxEx(const CListBoxEx&) = delete;
  CListBoxEx& operator=(const CListBoxEx&) = delete;

  // Takes over a list-box control of a created dialog.
  bool SubclassDlgItem(int id, Dialog* parent);
  Dialog* parent() const { return parent_; }
  int id() const { return id_; }

  // Items.
  int GetCount() const;
  std::string GetText(int index) const;
  std::vector<std::string> Items() const;
  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);
  int DeleteString(int index);
  void ResetContent();
  int GetCurSel() const;
  void SetCurSel(int index);
  void SetItemData(int index, uintptr_t data);
  uintptr_t GetItemData(int index) const;

  void SetEditStyle(uint32_t flags);
  uint32_t GetEditStyle() const { return edit_style_; }
  void AllowEdit(bool allow) { edit_allowed_ = allow; }
  void AllowReorder(bool allow) { reorder_allowed_ = allow; }

  // -1 edits the current item; an index past the last appends an empty item.
  void BeginEdit(int index);
  void EndEdit(bool cancelled);
  void SetEditText(const std::string& text);
  void MoveItemUp(int index);
  void MoveItemDown(int index);
  void SwapItems(int a, int b);

  virtual bool CanEditItem(int index);
  // A positive result accepts the edited text.
  virtual int AcceptEdit(int index, bool cancelled);
  virtual void BrowseItem(int index);

  // The list's handling of the in-place controls' message; answers 0 or 1.
  int OnControlMessage(const ControlMessageRecord& record);

  // Notifications to the owner: a selection change by the user, the list losing focus, the
  // in-place edit opening, closing or changing its text.
  std::function<void()> on_selection_change;
  std::function<void()> on_kill_focus;
  std::function<void()> on_edit_change;

  // State.
  bool IsEditing() const { return editing_item_ != -1; }
  int current_item() const { return current_item_; }
  int editing_item() const { return editing_item_; }
  CInPlaceEdit& edit() { return edit_; }
  CInPlaceButton& button() { return button_; }
  res::Rect edit_rect() const { return edit_rect_; }
  res::Rect button_rect() const { return button_rect_; }
  int insert_position() const { return insert_position_; }
  Focus focus() const { return focus_; }
  int dragging_item() const { return dragging_item_; }

  // The user. Keys and clicks are for the list window itself.
  void ButtonDown(int index);
  void DoubleClick(int index);
  void KeyDown(int virtual_key, bool alt = false);
  bool BeginDrag(int index);
  void DragOver(int index);
  // Moves the dragged item before the item at index (GetCount() for the end).
  void Drop(int index);
  void CancelDrag();
  // Typing into the open edit, Return / Escape there, a click on the browse button.
  void TypeInEdit(const std::string& text);
  void EditKey(int virtual_key);
  // Delete pressed while the edit is open: it deletes within the edit, never the item.
  void DeleteInEdit();
  void ClickBrowseButton();
  // Focus moves to the list, or away to another window of the dialog.
  void FocusList();
  void FocusElsewhere(int window = kWindowNone);

  // Pixel geometry of the headless list.
  static constexpr int kItemHeight = 16;
  res::Rect ItemRect(int index) const;

 private:
  void FocusEdit();
  void EditChanged();

  Dialog* parent_ = nullptr;
  int id_ = 0;
  int insert_position_ = -1;
  uint32_t edit_style_ = kBrowseButton;
  CInPlaceEdit edit_;
  res::Rect edit_rect_;
  CInPlaceButton button_;
  res::Rect button_rect_;
  int current_item_ = -1;
  int editing_item_ = -1;
  int edit_allowed_ = 1;
  int reorder_allowed_ = 1;
  int dragging_item_ = -1;
  Focus focus_ = Focus::kElsewhere;
};

}  // namespace ui
