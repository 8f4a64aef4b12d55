/*
 * Implements a list box whose items are edited in place, working on a Dialog's list-box control by
 * its id while keeping edit, focus and drag state itself. The in-place edit and browse button
 * never touch items: Return, Escape, a browse click and each focus loss reach OnControlMessage as
 * records, and a nonzero answer hides the sender. BeginEdit opens the edit over an item, and
 * EndEdit writes the text back or deletes the item and clears editing_item_, which IsEditing
 * reads. The owner hears of changes through the std::function notifications.
 */
#include "ui/controls/list_box_ex.h"

#include "ui/framework/control.h"
#include "ui/framework/dialog.h"

namespace ui {

// A pending select-all makes any key, backspace included, empty the text first; a backspace on
// empty text then does nothing.
void CInPlaceEdit::Type(char c) {
  if (all_selected_) text_.clear();
  all_selected_ = false;
  if (c != '\b') {
    text_.push_back(c);
  } else if (!text_.empty()) {
    text_.erase(LastCharacterStart(text_));
  }
}

void CInPlaceEdit::Delete() {
  if (all_selected_) text_.clear();
  all_selected_ = false;
}

void CInPlaceEdit::KeyDown(int virtual_key) {
  if (virtual_key != kVkReturn && virtual_key != kVkEscape) return;
  // The list answers 1 to every key record, so Return and Escape always hide the edit.
  if (list_->OnControlMessage({kWindowInPlaceEdit, kCodeKey, virtual_key, 0, 0}) != 0) {
    visible_ = false;
  }
}

void CInPlaceEdit::LoseFocus(int new_window) {
  if (!visible_) return;
  // The list answers 0 when focus moves to its own edit or button, which keeps the edit shown; any
  // other window ends the edit.
  if (list_->OnControlMessage({kWindowInPlaceEdit, kCodeFocusLost, new_window, 0, 0}) != 0) {
    visible_ = false;
  }
}

void CInPlaceButton::KeyDown(int virtual_key) {
  if (virtual_key != kVkEscape) return;
  if (list_->OnControlMessage({kWindowInPlaceButton, kCodeKey, virtual_key, 0, 0}) != 0) {
    visible_ = false;
  }
}

void CInPlaceButton::Click() {
  // While the click is reported the button's own loss of focus says nothing.
  clicking_ = 1;
  // The answer is ignored. BrowseItem may call SetEditText, and the button's focus loss from that
  // call is what clicking_ silences.
  list_->OnControlMessage({kWindowInPlaceButton, kCodeBrowse, kWindowInPlaceButton, 0, 0});
  clicking_ = 0;
}

void CInPlaceButton::LoseFocus(int new_window) {
  if (clicking_ || !visible_) return;
  if (list_->OnControlMessage({kWindowInPlaceButton, kCodeFocusLost, new_window, 0, 0}) != 0) {
    visible_ = false;
  }
}

CListBoxEx::CListBoxEx() : edit_(this), button_(this) {}

CListBoxEx::~CListBoxEx() = default;

// On failure any earlier binding stays.
bool CListBoxEx::SubclassDlgItem(int id, Dialog* parent) {
  if (!parent || !parent->GetDlgItem(id)) return false;
  parent_ = parent;
  id_ = id;
  return true;
}

// Unbound, every accessor answers as for an empty list: count 0, text "", index results -1, data
// 0.
int CListBoxEx::GetCount() const { return parent_ ? parent_->GetCount(id_) : 0; }
std::string CListBoxEx::GetText(int index) const {
  return parent_ ? parent_->GetItemText(id_, index) : "";
}
std::vector<std::string> CListBoxEx::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < GetCount(); ++i) items.push_back(GetText(i));
  return items;
}
int CListBoxEx::AddString(const std::string& text) {
  return parent_ ? parent_->AddString(id_, text) : -1;
}
int CListBoxEx::InsertString(int index, const std::string& text) {
  return parent_ ? parent_->InsertString(id_, index, text) : -1;
}
int CListBoxEx::DeleteString(int index) {
  return parent_ ? parent_->DeleteString(id_, index) : -1;
}
void CListBoxEx::ResetContent() {
  if (parent_) parent_->ResetContent(id_);
}
int CListBoxEx::GetCurSel() const { return parent_ ? parent_->GetCurSel(id_) : -1; }
void CListBoxEx::SetCurSel(int index) {
  if (parent_) parent_->SetCurSel(id_, index);
}
void CListBoxEx::SetItemData(int index, uintptr_t data) {
  if (parent_) parent_->SetItemData(id_, index, data);
}
uintptr_t CListBoxEx::GetItemData(int index) const {
  return parent_ ? parent_->GetItemData(id_, index) : 0;
}

// New flags abandon an open edit: its text is not written back and no notification fires.
void CListBoxEx::SetEditStyle(uint32_t flags) {
  if (flags == edit_style_) return;
  edit_style_ = flags;
  // The in-place controls are made again, hidden.
  edit_.Show(false);
  button_.Show(false);
  editing_item_ = -1;
}

// Rows are kItemHeight tall from y 0, and 1.5 times the control's width or 300 without one: a
// 200-wide control gives item 3 the rect {0, 48, 300, 16}.
res::Rect CListBoxEx::ItemRect(int index) const {
  int width = 300;
  if (parent_) {
    if (const ControlState* c = parent_->GetDlgItem(id_)) width = c->rect.width * 3 / 2;
  }
  return {0, index * kItemHeight, width, kItemHeight};
}

void CListBoxEx::FocusEdit() {
  if (focus_ == Focus::kList && on_kill_focus) on_kill_focus();
  focus_ = Focus::kEdit;
  if (parent_) parent_->SetFocus(id_);
}

void CListBoxEx::BeginEdit(int index) {
  if (!edit_allowed_ || IsEditing() || !parent_) return;
  if (index == -1) index = current_item_;
  if (index < 0) return;
  if (index >= GetCount()) index = AddString("");
  SetCurSel(index);
  current_item_ = editing_item_ = index;

  // For that item with the browse button, right is 270, so the edit is {5, 46, 265, 20} and the
  // button {270, 46, 25, 20}; without the button the edit ends at 295.
  bool with_button = (edit_style_ & kBrowseButton) != 0;
  res::Rect item = ItemRect(index);
  int right = item.x + item.width - (with_button ? 30 : 5);
  edit_rect_ = {item.x + 5, item.y - 2, right - (item.x + 5), item.height + 4};
  button_rect_ = {};
  if (with_button) {
    button_rect_ = {right, item.y - 2, (item.x + item.width - 5) - right, item.height + 4};
  }
  // SetText clears the select-all flag, so SelectAll must follow it; notifying last lets the owner
  // see both controls already shown.
  edit_.SetText(GetText(index));
  edit_.SelectAll();
  edit_.Show(true);
  FocusEdit();
  button_.Show(with_button);
  EditChanged();
}

void CListBoxEx::EditChanged() {
  if (on_edit_change) on_edit_change();
}

void CListBoxEx::EndEdit(bool cancelled) {
  if (!IsEditing()) return;
  edit_.Show(false);
  button_.Show(false);
  focus_ = Focus::kList;
  int item = editing_item_;
  editing_item_ = -1;
  std::string text = edit_.text();
  // Empty text deletes the item even on cancel, so an appended item that is escaped at once leaves
  // nothing behind.
  if (text.empty()) {
    DeleteString(item);
    if (current_item_ == item) current_item_ = -1;
  } else if (!cancelled) {
    // Delete and insert would lose the item data, so it is carried across.
    uintptr_t data = GetItemData(item);
    DeleteString(item);
    InsertString(item, text);
    SetItemData(item, data);
    SetCurSel(item);
  }
  EditChanged();
}

// A focused button is told it lost focus to the edit, which the list ignores.
void CListBoxEx::SetEditText(const std::string& text) {
  if (!edit_.visible()) return;
  edit_.SetText(text);
  if (focus_ == Focus::kButton) button_.LoseFocus(kWindowInPlaceEdit);
  focus_ = Focus::kEdit;
  EditChanged();
}

void CListBoxEx::SwapItems(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= GetCount() || b >= GetCount()) return;
  ControlState* c = parent_->GetDlgItem(id_);
  std::swap(c->items[a], c->items[b]);
}

void CListBoxEx::MoveItemUp(int index) {
  if (index < 1 || index >= GetCount()) return;
  SwapItems(index, index - 1);
  SetCurSel(index - 1);
}

void CListBoxEx::MoveItemDown(int index) {
  if (index < 0 || index >= GetCount() - 1) return;
  SwapItems(index, index + 1);
  SetCurSel(index + 1);
}

// Defaults for subclasses: any item is editable, every edit is accepted, and browsing does
// nothing.
bool CListBoxEx::CanEditItem(int) { return true; }
int CListBoxEx::AcceptEdit(int, bool) { return 1; }
void CListBoxEx::BrowseItem(int) {}

// Escape always ends the edit cancelled; Return and a focus loss keep the text only when
// AcceptEdit is positive.
int CListBoxEx::OnControlMessage(const ControlMessageRecord& record) {
  switch (record.code) {
    case kCodeKey:
      if (record.value == kVkEscape) {
        AcceptEdit(editing_item_, true);
        EndEdit(true);
      } else {
        EndEdit(AcceptEdit(editing_item_, false) <= 0);
      }
      return 1;
    case kCodeBrowse:
      BrowseItem(editing_item_);
      return 0;
    case kCodeFocusLost:
      if (record.value == kWindowInPlaceEdit || record.value == kWindowInPlaceButton) return 0;
      EndEdit(AcceptEdit(editing_item_, false) <= 0);
      return 1;
    default:
      return 1;
  }
}

void CListBoxEx::ButtonDown(int index) {
  if (index < 0 || index >= GetCount()) return;
  current_item_ = index;
  SetCurSel(index);
  if (on_selection_change) on_selection_change();
}

void CListBoxEx::DoubleClick(int index) {
  if (edit_allowed_ && index >= 0 && index < GetCount() && CanEditItem(index)) BeginEdit(index);
}

// Alt plus Left or Up moves the selected item up, and Right or Down moves it down, only when
// reordering is allowed.
void CListBoxEx::KeyDown(int virtual_key, bool alt) {
  if (alt) {
    if (!reorder_allowed_) return;
    if (virtual_key == kVkLeft || virtual_key == kVkUp) MoveItemUp(GetCurSel());
    if (virtual_key == kVkRight || virtual_key == kVkDown) MoveItemDown(GetCurSel());
    return;
  }
  switch (virtual_key) {
    case kVkF2:
      if (current_item_ >= 0 && CanEditItem(current_item_)) BeginEdit(current_item_);
      break;
    // The item is kept while an edit is open; the edit's own Delete comes through DeleteInEdit.
    case kVkDelete:
      if (current_item_ >= 0 && current_item_ < GetCount() && !IsEditing()) {
        DeleteString(current_item_);
        current_item_ = -1;
      }
      break;
    case kVkUp:
    case kVkDown: {
      // With no selection both arrows go to item 0 (Up from -1 gives -2); moves past either end
      // are ignored.
      int next = GetCurSel() + (virtual_key == kVkUp ? -1 : 1);
      if (GetCurSel() < 0) next = 0;
      if (next >= 0 && next < GetCount()) {
        SetCurSel(next);
        if (on_selection_change) on_selection_change();
      }
      break;
    }
    default:
      break;
  }
}

bool CListBoxEx::BeginDrag(int index) {
  if (!reorder_allowed_ || IsEditing() || index < 0 || index >= GetCount()) return false;
  dragging_item_ = index;
  return true;
}

void CListBoxEx::DragOver(int index) {
  if (dragging_item_ < 0) return;
  insert_position_ = (index >= 0 && index <= GetCount()) ? index : -1;
}

void CListBoxEx::Drop(int index) {
  int from = dragging_item_;
  // Cleared first, so every return below still ends the drag.
  CancelDrag();
  if (from < 0 || index < 0 || index > GetCount()) return;
  if (index == from || index == from + 1) return;
  ControlState* c = parent_->GetDlgItem(id_);
  ListItem item = c->items[from];
  c->items.erase(c->items.begin() + from);
  // Later indices shift down after the erase: with 5 items and from 1, index 4 gives to 3 and
  // index 5 puts the item last.
  int to = index > from ? index - 1 : index;
  c->items.insert(c->items.begin() + to, item);
  SetCurSel(to);
}

void CListBoxEx::CancelDrag() {
  dragging_item_ = -1;
  insert_position_ = -1;
}

void CListBoxEx::TypeInEdit(const std::string& text) {
  if (!edit_.visible()) return;
  for (char c : text) edit_.Type(c);
  EditChanged();
}

void CListBoxEx::DeleteInEdit() {
  if (!edit_.visible()) return;
  edit_.Delete();
  EditChanged();
}

void CListBoxEx::EditKey(int virtual_key) {
  if (focus_ == Focus::kButton) {
    button_.KeyDown(virtual_key);
  } else if (edit_.visible()) {
    edit_.KeyDown(virtual_key);
  }
}

void CListBoxEx::ClickBrowseButton() {
  if (!button_.visible()) return;
  // The list answers 0 to this loss, so the edit stays open while browsing.
  if (focus_ == Focus::kEdit) edit_.LoseFocus(kWindowInPlaceButton);
  focus_ = Focus::kButton;
  button_.Click();
}

void CListBoxEx::FocusList() {
  // Either control losing focus to the list ends the edit; this path fires no on_kill_focus.
  if (focus_ == Focus::kEdit) edit_.LoseFocus(kWindowList);
  if (focus_ == Focus::kButton) button_.LoseFocus(kWindowList);
  focus_ = Focus::kList;
  if (parent_) parent_->SetFocus(id_);
}

void CListBoxEx::FocusElsewhere(int window) {
  if (focus_ == Focus::kEdit) edit_.LoseFocus(window);
  if (focus_ == Focus::kButton) button_.LoseFocus(window);
  // Ending the edit hands the focus back to the list on its way out, so the list too
  // reports its loss.
  bool list_loses = focus_ == Focus::kList;
  focus_ = Focus::kElsewhere;
  if (list_loses && on_kill_focus) on_kill_focus();
}

}  // namespace ui
