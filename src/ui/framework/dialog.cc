/*
 * Keeps a dialog in memory. Create copies the template's controls into ControlState entries and
 * then runs OnInitDialog. From then on every accessor goes through GetDlgItem, which searches this
 * dialog, then attached children, and reports misses to a global observer. UpdateData runs
 * DoDataExchange in one direction, and OnOK ends the dialog only when the save pass succeeds.
 * Keyboard messages meet PreTranslateMessage first; DeliverToControl then edits text and raises a
 * change. Notify finds the handler by id and code or forwards to the owning child. The list
 * helpers keep the selection index on the same item through inserts and deletes.
 */
#include "ui/framework/dialog.h"

#include <algorithm>
#include <cctype>

#include "ui/framework/ui_services.h"

namespace ui {

namespace {

// List controls compare without regard to letter case when they sort and search.
int CompareNoCase(const std::string& a, const std::string& b) {
  // Compares the common prefix byte by byte, and then the shorter text sorts first: "Ab" equals
  // "aB", and "ab" sorts before "ABC".
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// Walks forward from the start, because a trail byte cannot be told from a lead byte when looking
// backwards. A byte in 0x81..0xFE that has a following byte starts a two-byte character, and a
// lone lead byte at the end counts alone. So "a" followed by 0xB0 0xA1 gives 1, and an empty text
// gives 0.
size_t LastCharacterStart(const std::string& text) {
  size_t i = 0, last = 0;
  while (i < text.size()) {
    last = i;
    unsigned char c = static_cast<unsigned char>(text[i]);
    i += (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) ? 2 : 1;
  }
  return last;
}

void DataExchange::Text(int id, std::string& value) {
  if (save_) {
    value = dialog_.GetDlgItemText(id);
  } else {
    dialog_.SetDlgItemText(id, value);
  }
}

void DataExchange::Check(int id, int& value) {
  if (save_) {
    value = dialog_.IsDlgButtonChecked(id);
  } else {
    dialog_.CheckDlgButton(id, value);
  }
}

// Saving reports the position of the last checked radio in the group, or -1 if none. Loading
// checks only the radio at value and clears the rest, so an out-of-range value leaves all of them
// unchecked.
void DataExchange::Radio(int first_id, int& value) {
  std::vector<int> group = dialog_.RadioGroupOf(first_id);
  if (save_) {
    value = -1;
    for (size_t i = 0; i < group.size(); ++i) {
      if (dialog_.IsDlgButtonChecked(group[i]) == kChecked) value = static_cast<int>(i);
    }
  } else {
    for (size_t i = 0; i < group.size(); ++i) {
      dialog_.CheckDlgButton(group[i], static_cast<int>(i) == value ? kChecked : kUnchecked);
    }
  }
}

// Loading goes through SetCurSel, so an out-of-range value clears the selection.
void DataExchange::Index(int id, int& value) {
  if (save_) {
    value = dialog_.GetCurSel(id);
  } else {
    dialog_.SetCurSel(id, value);
  }
}

// An unknown id leaves template_ null and the window text empty, and Create then fails.
Dialog::Dialog(int template_id)
    : template_id_(template_id), template_(res::FindDialogTemplate(template_id)) {
  if (template_) window_text_ = template_->caption;
}

Dialog::Dialog(const res::DialogTemplate* dialog_template)
    : template_id_(dialog_template ? dialog_template->id : 0), template_(dialog_template) {
  if (template_) window_text_ = template_->caption;
}

Dialog::~Dialog() = default;

bool Dialog::Create() {
  if (created_) return true;
  if (!template_) return false;
  for (const res::ControlTemplate& t : template_->controls) {
    ControlState control;
    control.id = t.id;
    control.kind = t.kind;
    control.style = t.style;
    control.text = t.text;
    control.rect = t.rect;
    control.enabled = !(t.style & res::kDisabled);
    control.visible = !(t.style & res::kHidden);
    controls_.push_back(std::move(control));
    // AddString finds this control by its id, so sorted lists order the template's items too.
    // Misses are not reported here, since created_ is still false.
    for (const std::string& item : t.items) AddString(t.id, item);
  }
  // ended_ is reset only on a real creation (a second Create returns early), and OnInitDialog runs
  // after every control exists.
  created_ = true;
  ended_ = false;
  OnInitDialog();
  return true;
}

// -1 when the template is unknown; otherwise the current services decide how the dialog runs and
// what it returns.
int Dialog::DoModal() {
  if (!Create()) return -1;
  return CurrentUiServices().RunModal(*this);
}

void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::UpdateData(bool save) {
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.failed();
}

bool Dialog::PreTranslateMessage(const Message& message) {
  if (message.kind != MessageKind::kKeyDown) return false;
  if (message.key == kVkReturn) {
    const ControlState* focused = GetDlgItem(message.target_id);
    // Return inside a multi-line edit is left unconsumed so DeliverToControl can insert a line
    // break; character messages never stop here.
    if (focused && focused->IsEdit() && (focused->style & res::kMultiLine)) return false;
    OnOK();
    return true;
  }
  if (message.key == kVkEscape) {
    OnCancel();
    return true;
  }
  return false;
}

void Dialog::OnOK() {
  // A failed save leaves the dialog open, which lets validation in DoDataExchange keep it from
  // ending.
  if (UpdateData(true)) EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

namespace {
// Shared by every dialog; null means misses go unreported.
MissingControlObserver g_missing_control_observer = nullptr;
}  // namespace

void SetMissingControlObserver(MissingControlObserver observer) {
  g_missing_control_observer = observer;
}

// Searches own controls first, then each child in attach order, depth first; the first match wins,
// so a parent's id hides the same id in a child.
ControlState* Dialog::FindItem(int id) {
  for (ControlState& c : controls_) {
    if (c.id == id) return &c;
  }
  for (Dialog* child : children_) {
    if (ControlState* c = child->FindItem(id)) return c;
  }
  return nullptr;
}

ControlState* Dialog::GetDlgItem(int id) {
  // kStaticId never resolves and is never reported as missing.
  if (id == res::kStaticId) return nullptr;
  ControlState* found = FindItem(id);
  // Before creation there are no controls to have; only a created dialog's misses tell.
  if (found == nullptr && created_ && g_missing_control_observer != nullptr) {
    g_missing_control_observer(template_id_, id);
  }
  return found;
}

const ControlState* Dialog::GetDlgItem(int id) const {
  // Shares the non-const lookup so that const reads also report misses to the observer.
  return const_cast<Dialog*>(this)->GetDlgItem(id);
}

std::string Dialog::GetDlgItemText(int id) const {
  const ControlState* c = GetDlgItem(id);
  if (!c) return "";
  // A drop-down list shows its selected item.
  if (c->kind == res::ControlKind::kComboBox && (c->style & res::kDropDownList)) {
    return c->selection >= 0 ? c->items[c->selection].text : "";
  }
  return c->text;
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
  if (ControlState* c = GetDlgItem(id)) c->text = text;
}

int Dialog::IsDlgButtonChecked(int id) const {
  const ControlState* c = GetDlgItem(id);
  return c ? c->check : kUnchecked;
}

void Dialog::CheckDlgButton(int id, int state) {
  if (ControlState* c = GetDlgItem(id)) c->check = state;
}

// Works only on this dialog's own controls, not its children's, and goes by id range rather than
// group: every control with an id in first..last is set, whatever its kind.
void Dialog::CheckRadioButton(int first, int last, int id) {
  for (ControlState& c : controls_) {
    if (c.id >= first && c.id <= last) c.check = c.id == id ? kChecked : kUnchecked;
  }
}

void Dialog::ModifyStyle(int id, uint32_t remove, uint32_t add) {
  // remove is applied before add, so a bit named in both ends up set.
  if (ControlState* c = GetDlgItem(id)) c->style = (c->style & ~remove) | add;
}

void Dialog::EnableItem(int id, bool enable) {
  if (ControlState* c = GetDlgItem(id)) c->enabled = enable;
}

bool Dialog::IsItemEnabled(int id) const {
  const ControlState* c = GetDlgItem(id);
  return c && c->enabled;
}

void Dialog::ShowItem(int id, bool show) {
  if (ControlState* c = GetDlgItem(id)) c->visible = show;
}

bool Dialog::IsItemVisible(int id) const {
  const ControlState* c = GetDlgItem(id);
  return c && c->visible;
}

// A negative or too-large end means the end of the text, and begin is clamped to 0..end. With 5
// bytes of text, (3, -1) gives [3, 5) and (7, 2) gives [2, 2).
void Dialog::SetSel(int id, int begin, int end) {
  if (ControlState* c = GetDlgItem(id)) {
    int size = static_cast<int>(c->text.size());
    if (end < 0 || end > size) end = size;
    c->selection_begin = std::clamp(begin, 0, end);
    c->selection_end = end;
  }
}

int Dialog::AddString(int id, const std::string& text) {
  ControlState* c = GetDlgItem(id);
  if (!c || !c->IsList()) return -1;
  int index = static_cast<int>(c->items.size());
  // In a sorted list the new item goes before the first item that compares greater, so equal items
  // keep insertion order. Adding "b" to a, B, c places it at index 2.
  if (c->style & res::kSorted) {
    auto it = std::find_if(c->items.begin(), c->items.end(), [&](const ListItem& item) {
      return CompareNoCase(text, item.text) < 0;
    });
    index = static_cast<int>(it - c->items.begin());
  }
  return InsertString(id, index, text);
}

int Dialog::InsertString(int id, int index, const std::string& text) {
  ControlState* c = GetDlgItem(id);
  if (!c || !c->IsList()) return -1;
  int count = static_cast<int>(c->items.size());
  // An index outside 0..count appends. A selection at or after the insertion point moves up by
  // one, so it still marks the same item.
  if (index < 0 || index > count) index = count;
  c->items.insert(c->items.begin() + index, ListItem{text, 0});
  if (c->selection >= index) ++c->selection;
  return index;
}

int Dialog::DeleteString(int id, int index) {
  ControlState* c = GetDlgItem(id);
  // Returns the count left. Deleting the selected item clears the selection, and deleting one
  // before it shifts the selection down.
  if (!c || !c->IsList() || index < 0 || index >= static_cast<int>(c->items.size())) return -1;
  c->items.erase(c->items.begin() + index);
  if (c->selection == index) {
    c->selection = -1;
  } else if (c->selection > index) {
    --c->selection;
  }
  return static_cast<int>(c->items.size());
}

void Dialog::ResetContent(int id) {
  if (ControlState* c = GetDlgItem(id)) {
    c->items.clear();
    c->selection = -1;
  }
}

int Dialog::GetCount(int id) const {
  const ControlState* c = GetDlgItem(id);
  return c ? static_cast<int>(c->items.size()) : 0;
}

std::string Dialog::GetItemText(int id, int index) const {
  const ControlState* c = GetDlgItem(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return "";
  return c->items[index].text;
}

int Dialog::GetCurSel(int id) const {
  const ControlState* c = GetDlgItem(id);
  return c ? c->selection : -1;
}

int Dialog::SetCurSel(int id, int index) {
  ControlState* c = GetDlgItem(id);
  if (!c) return -1;
  if (index < 0 || index >= static_cast<int>(c->items.size())) {
    c->selection = -1;
    return -1;
  }
  c->selection = index;
  // The edit part of a drop-down combo box shows the chosen item.
  if (c->kind == res::ControlKind::kComboBox && !(c->style & res::kDropDownList)) {
    c->text = c->items[index].text;
  }
  return index;
}

int Dialog::FindStringExact(int id, const std::string& text) const {
  const ControlState* c = GetDlgItem(id);
  if (!c) return -1;
  for (size_t i = 0; i < c->items.size(); ++i) {
    // Returns the first match, ignoring case; a control without items simply gives -1.
    if (CompareNoCase(c->items[i].text, text) == 0) return static_cast<int>(i);
  }
  return -1;
}

void Dialog::SetItemData(int id, int index, uintptr_t data) {
  ControlState* c = GetDlgItem(id);
  if (c && index >= 0 && index < static_cast<int>(c->items.size())) c->items[index].data = data;
}

uintptr_t Dialog::GetItemData(int id, int index) const {
  const ControlState* c = GetDlgItem(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return 0;
  return c->items[index].data;
}

void Dialog::MoveFocus(int id) {
  if (focus_ == id) return;
  // Focus changes before either notification, so handlers already see the new focus; the control
  // losing it is told first, and a move to the current id does nothing.
  int previous = focus_;
  focus_ = id;
  if (previous != 0) Notify(previous, Notification::kKillFocus);
  if (id != 0) Notify(id, Notification::kSetFocus);
}

void Dialog::On(Notification code, int id, Handler handler) {
  // Keyed by the pair (id, code).
  handlers_[{id, code}] = std::move(handler);
}

bool Dialog::Notify(int id, Notification code) {
  auto it = handlers_.find({id, code});
  if (it == handlers_.end()) {
    // A child's control notifies the child, whose window it is.
    for (Dialog* child : children_) {
      // The first child that has the control, counting its own children, takes the notification,
      // even when that child has no handler for it.
      if (child->GetDlgItem(id) != nullptr) return child->Notify(id, code);
    }
    return false;
  }
  Handler handler = it->second;  // the handler may register others
  handler();
  return true;
}

void Dialog::DeliverToControl(const Message& message) {
  ControlState* c = GetDlgItem(message.target_id);
  // Only character messages to an enabled, visible control change text.
  if (!c || !c->enabled || !c->visible || message.kind != MessageKind::kChar) return;
  bool editable_combo =
      c->kind == res::ControlKind::kComboBox && !(c->style & res::kDropDownList);
  if (!(c->IsEdit() || editable_combo) || c->IsReadOnly()) return;
  if (message.key == kVkBack) {
    if (c->text.empty()) return;
    // Backspace removes the last whole GBK character from the end and ignores the selected range.
    c->text.erase(LastCharacterStart(c->text));
  } else if (message.key == '\r' || message.key == 27 || message.key < 0x20) {
    if (!(message.key == '\r' && (c->style & res::kMultiLine))) return;
    c->text += "\r\n";
  } else {
    c->text.push_back(static_cast<char>(message.key));
  }
  // Typing always appends, and afterwards the caret sits collapsed at the end of the text.
  c->selection_begin = c->selection_end = static_cast<int>(c->text.size());
  Notify(message.target_id, editable_combo ? Notification::kEditChange : Notification::kChange);
}

void Dialog::AttachChild(Dialog* child) {
  // Ignores null, the dialog itself and a child already attached; the pointer is held without
  // ownership.
  if (child == nullptr || child == this) return;
  if (std::find(children_.begin(), children_.end(), child) == children_.end()) {
    children_.push_back(child);
  }
}

void Dialog::DetachChild(Dialog* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

std::vector<int> Dialog::RadioGroupOf(int id) const {
  // A group runs from a control with the group style to the next one, as in the
  // resource compiler's tab order.
  int index = -1;
  for (size_t i = 0; i < controls_.size(); ++i) {
    // If the id appears more than once, the last match decides the group.
    if (controls_[i].id == id) index = static_cast<int>(i);
  }
  if (index < 0) return {};
  int begin = index;
  while (begin > 0 && !(controls_[begin].style & res::kGroup)) --begin;
  size_t end = index + 1;
  while (end < controls_.size() && !(controls_[end].style & res::kGroup)) ++end;
  std::vector<int> group;
  for (size_t i = begin; i < end; ++i) {
    if (controls_[i].kind == res::ControlKind::kRadio) group.push_back(controls_[i].id);
  }
  return group;
}

}  // namespace ui
