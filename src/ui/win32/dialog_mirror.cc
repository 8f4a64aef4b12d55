/*
 * Keeps real Win32 dialog windows and a framework Dialog's control states in step, in both
 * directions. Attach binds a window, pairs the controls the template made with the framework's
 * controls by position, creates windows for the rest, and Push copies the framework's state onto
 * them, remembering in shown_ what each window shows so that later pushes send only changes.
 * Notifications come back through OnCommand, where Pull reads the changed window into the
 * framework; Notified or UserFocus then tells the owner, after_event_ runs, and Push shows
 * whatever the handlers changed. Child dialogs get mirrors of their own that report to the same
 * owner, and list boxes can get an in-place edit watched by InPlaceEditProc. The pushing_ flag
 * keeps notifications caused by the mirror's own updates from being taken as the user's.
 */
#include "ui/win32/dialog_mirror.h"

#include <algorithm>
#include <map>
#include <string>

#include "os/win32/wide_text.h"
#include "ui/win32/in_memory_template.h"
#include "ui/win32/key_hook.h"

namespace ui::win32 {

namespace {

// The system's procedure of the edit class, under the in-place edits' own.
WNDPROC g_edit_proc = nullptr;

// Map from each attached window to its mirror; Attach adds entries, and re-attaching or
// destruction removes them.
std::map<HWND, DialogMirror*>& Mirrors() {
  static std::map<HWND, DialogMirror*> mirrors;
  return mirrors;
}

// Asks for the length, reads into a buffer one longer for the closing zero, trims to the count
// actually copied (0 on failure), and converts to GBK.
std::string WindowText(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return os::WideToGbk(text);
}

void SetText(HWND window, const std::string& gbk) {
  ::SetWindowTextW(window, os::GbkToWide(gbk).c_str());
}

// The predefined classes by the atoms a dialog template names them with.
const wchar_t* ClassName(uint16_t atom) {
  // Any atom other than the four listed gets the Static class.
  switch (atom) {
    case 0x0080: return L"Button";
    case 0x0081: return L"Edit";
    case 0x0083: return L"ListBox";
    case 0x0085: return L"ComboBox";
    default: return L"Static";
  }
}

// A drop-down list has no edit part, so only other combo boxes have a text of their own.
bool IsEditableCombo(const ControlState& c) {
  return c.kind == res::ControlKind::kComboBox && !(c.style & res::kDropDownList);
}

// Only the texts are compared; a change in any other field of ListItem does not refill the list.
bool SameItems(const std::vector<ListItem>& a, const std::vector<ListItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text) return false;
  }
  return true;
}

// Where a wide character offset falls in the GBK form of the text.
int GbkOffset(HWND window, DWORD wide_offset) {
  // Converts the wide prefix and counts its bytes; for a text of two Chinese characters and 'a',
  // wide offset 2 gives 4, as each of those characters takes two bytes in GBK. Offsets past the
  // end are clamped to the text's length.
  int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  if (wide_offset > text.size()) wide_offset = static_cast<DWORD>(text.size());
  return static_cast<int>(os::WideToGbk(std::wstring_view(text).substr(0, wide_offset)).size());
}

}  // namespace

// Controls are read from dialog_, while events and focus go to owner_, which is the dialog itself
// unless an owner is given.
DialogMirror::DialogMirror(Dialog& dialog, std::function<void()> after_event, Dialog* owner)
    : dialog_(dialog), owner_(owner ? *owner : dialog), after_event_(std::move(after_event)) {}

// Clearing each edit's user data makes InPlaceEditProc find no mirror in an edit that outlives
// this object.
DialogMirror::~DialogMirror() {
  for (HWND edit : in_place_edits_) {
    if (edit != nullptr) ::SetWindowLongPtrW(edit, GWLP_USERDATA, 0);
  }
  for (auto& child : children_) {
    if (child->window != nullptr) ::DestroyWindow(child->window);
  }
  if (window_ != nullptr) Mirrors().erase(window_);
}

DialogMirror* DialogMirror::Of(HWND window) {
  auto found = Mirrors().find(window);
  return found == Mirrors().end() ? nullptr : found->second;
}

// Re-attaching drops the previous window's map entry and forgets its controls.
void DialogMirror::Attach(HWND window) {
  if (window_ != nullptr) Mirrors().erase(window_);
  window_ = window;
  Mirrors()[window] = this;
  controls_.clear();
  // The dialog manager creates the controls in template order, each behind the last.
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    // The index of a window in controls_ is the index of its control in dialog_.controls(); every
    // lookup below depends on this pairing.
    controls_.push_back(child);
  }
  // Windows from this index on are the ones created by CreateExtraWindows.
  template_windows_ = controls_.size();
  CreateExtraWindows();
  // Every Shown starts invalid, so the first Push sends each control's whole state.
  shown_.assign(dialog_.controls().size(), Shown{});
  shown_focus_ = 0;
  Push();
}

// Also runs at every Push, so controls the framework adds later get windows too.
void DialogMirror::CreateExtraWindows() {
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(window_, WM_GETFONT, 0, 0));
  while (controls_.size() < dialog_.controls().size()) {
    // controls_.size() is always the index of the first control still without a window.
    const ControlState& c = dialog_.controls()[controls_.size()];
    res::ControlTemplate row;
    row.id = c.id;
    row.kind = c.kind;
    row.style = c.style;
    row.rect = c.rect;
    ControlClass cls = ClassOf(row);
    // The framework's rectangle is in dialog units; MapDialogRect turns it into pixels.
    RECT r{c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height};
    ::MapDialogRect(window_, &r);
    // The window is created hidden, and PushControl shows it according to the control's visible
    // flag; the id goes in the menu slot so that GetDlgItem finds it.
    HWND window = ::CreateWindowExW(
        cls.ex_style, ClassName(cls.atom), L"", cls.style & ~WS_VISIBLE, r.left, r.top,
        r.right - r.left, r.bottom - r.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    controls_.push_back(window);
  }
  // A control that such a window stands over (a tool bar's buttons on the bar, a list's
  // browse button) must not paint over it; where it will stand is known only later for
  // some, so every control under one of them keeps out of its siblings.
  for (size_t i = 0; i < controls_.size() && i < dialog_.controls().size(); ++i) {
    // A template control is marked when it overlaps an extra window, or when it is a list and some
    // extra window has zero width or height; for x=10, width 50 against x=40, width 20, both 10<60
    // and 40<60 hold, so they overlap on x.
    bool under = false;
    for (size_t extra = template_windows_; extra < controls_.size(); ++extra) {
      const res::Rect& a = dialog_.controls()[i].rect;
      const res::Rect& b = dialog_.controls()[extra].rect;
      bool placed_later = b.width == 0 || b.height == 0;
      bool overlaps = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                      b.y < a.y + a.height;
      if (i < template_windows_ && (overlaps || (placed_later && dialog_.controls()[i].IsList()))) {
        under = true;
      }
    }
    if (under) {
      // WS_CLIPSIBLINGS keeps the marked control from painting over the extra windows.
      LONG_PTR style = ::GetWindowLongPtrW(controls_[i], GWL_STYLE);
      ::SetWindowLongPtrW(controls_[i], GWL_STYLE, style | WS_CLIPSIBLINGS);
    }
  }
}

// Returns the first window whose control has the id, or nullptr.
HWND DialogMirror::WindowOf(int id) const {
  for (size_t i = 0; i < controls_.size() && i < dialog_.controls().size(); ++i) {
    if (dialog_.controls()[i].id == id) return controls_[i];
  }
  return nullptr;
}

// An in_place_item below 0 means no edit is open; a visible edit is then hidden.
void DialogMirror::PushInPlaceEdit(size_t index) {
  const ControlState& c = dialog_.controls()[index];
  // The edits are indexed like the controls and the vector grows only when needed.
  if (in_place_edits_.size() <= index) in_place_edits_.resize(index + 1, nullptr);
  HWND& edit = in_place_edits_[index];
  HWND list = controls_[index];
  if (c.in_place_item < 0) {
    if (edit != nullptr && ::IsWindowVisible(edit)) {
      // The list takes back the keys the closed edit had.
      bool had_focus = ::GetFocus() == edit;
      ::ShowWindow(edit, SW_HIDE);
      if (had_focus) ::SetFocus(list);
    }
    return;
  }
  if (edit == nullptr) {
    // The edit is a child of the list, so the item rectangle from LB_GETITEMRECT, in the list's
    // coordinates, places it directly.
    edit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL,
                             0, 0, 0, 0, list, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(edit, WM_SETFONT, ::SendMessageW(list, WM_GETFONT, 0, 0), FALSE);
    ::SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Every edit window has the same class procedure, so a single global holds it for
    // InPlaceEditProc.
    g_edit_proc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InPlaceEditProc)));
  }
  // A hidden edit is being opened; a visible one is only moved and updated.
  bool opening = !::IsWindowVisible(edit);
  RECT item{};
  ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(c.in_place_item),
                 reinterpret_cast<LPARAM>(&item));
  HWND button = c.in_place_button != 0 ? WindowOf(c.in_place_button) : nullptr;
  // The edit is 4 pixels taller than the item and starts 2 higher; an item 16 pixels high gives an
  // edit of 20 and a button 30 wide.
  int height = item.bottom - item.top + 4;
  int button_width = button != nullptr ? height * 3 / 2 : 0;
  int top = item.top - 2;
  ::SetWindowPos(edit, HWND_TOP, item.left, top, item.right - item.left - button_width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  std::wstring text = os::GbkToWide(c.text);
  // The text is set only when it differs from what the edit shows.
  if (WindowText(edit) != c.text) ::SetWindowTextW(edit, text.c_str());
  // Converts a GBK byte offset, clamped to the text's length, into wide characters by converting
  // the prefix.
  auto wide_offset = [&](int gbk) {
    return static_cast<LPARAM>(os::GbkToWide(c.text.substr(0, std::min<size_t>(gbk, c.text.size()))).size());
  };
  ::SendMessageW(edit, EM_SETSEL, wide_offset(c.selection_begin), wide_offset(c.selection_end));
  if (button != nullptr) {
    // The button is a control of the dialog, so its corner is mapped from the list's coordinates
    // to the dialog's.
    POINT corner{item.right - button_width, top};
    ::MapWindowPoints(list, window_, &corner, 1);
    ::SetWindowPos(button, HWND_TOP, corner.x, corner.y, button_width, height, SWP_NOACTIVATE);
  }
  if (opening) {
    // The opened edit takes the keys; for the framework the focus is the list's, whose
    // part the edit is.
    ::SetFocus(edit);
    owner_.SetFocus(c.id);
    shown_focus_ = c.id;
  }
}

LRESULT CALLBACK DialogMirror::InPlaceEditProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  // The mirror lets go of its edits before it goes; the windows may outlive it a moment.
  auto* mirror = reinterpret_cast<DialogMirror*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // The system procedure runs first, so the focus change is complete before the mirror reacts.
  LRESULT result = ::CallWindowProcW(g_edit_proc, window, message, wparam, lparam);
  // Focus lost through the mirror's own Push, for example when it hides the edit, is not a move by
  // the user.
  if (message == WM_KILLFOCUS && mirror != nullptr && !mirror->pushing_) {
    for (size_t i = 0; i < mirror->in_place_edits_.size(); ++i) {
      if (mirror->in_place_edits_[i] == window) {
        mirror->InPlaceFocusLost(i, reinterpret_cast<HWND>(wparam));
        break;
      }
    }
  }
  return result;
}

void DialogMirror::InPlaceFocusLost(size_t index, HWND gaining) {
  HWND list = controls_[index];
  // Back to the list itself is no loss: the list's own focus notice follows.
  if (gaining == list) return;
  int id = dialog_.controls()[index].id;
  // The control that gains the focus, or 0 when the focus leaves the dialog or goes to a window of
  // id kStaticId.
  int next = gaining != nullptr && ::IsChild(window_, gaining) ? ControlIdOf(gaining) : 0;
  if (next == res::kStaticId) next = 0;
  // The framework's focus moves only if it was still on the list.
  if (owner_.GetFocus() == id && next != id) owner_.MoveFocus(next);
  if (after_event_) after_event_();
  Push();
}

bool DialogMirror::OnDrawItem(LPARAM lparam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  size_t index = 0;
  while (index < controls_.size() && controls_[index] != item->hwndItem) ++index;
  if (index >= controls_.size() || index >= dialog_.controls().size()) return false;
  RECT r = item->rcItem;
  ::FillRect(item->hDC, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(item->hDC, &r, BDR_SUNKENOUTER, BF_RECT);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(item->hwndItem, WM_GETFONT, 0, 0));
  HGDIOBJ old = font != nullptr ? ::SelectObject(item->hDC, font) : nullptr;
  ::SetBkMode(item->hDC, TRANSPARENT);
  ::SetTextColor(item->hDC, ::GetSysColor(COLOR_BTNTEXT));
  r.left += 4;
  std::wstring text = os::GbkToWide(dialog_.controls()[index].text);
  ::DrawTextW(item->hDC, text.c_str(), static_cast<int>(text.size()), &r,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (old != nullptr) ::SelectObject(item->hDC, old);
  return true;
}

void DialogMirror::Push() {
  // Pushing sets texts and selections that raise notifications, so re-entering is refused.
  if (window_ == nullptr || pushing_) return;
  pushing_ = true;
  CreateExtraWindows();
  size_t count = std::min(controls_.size(), dialog_.controls().size());
  // Controls added since the last push get invalid Shown entries and are sent in full.
  if (shown_.size() < dialog_.controls().size()) shown_.resize(dialog_.controls().size());
  for (size_t i = 0; i < count; ++i) PushControl(i);
  PushChildren();
  // The focus follows the framework only where page code moved it (a refused field takes
  // it back); the user's own moves are already what the window shows.
  int focus = owner_.GetFocus();
  // A framework focus of 0 leaves the window focus where it is.
  if (focus != shown_focus_ && focus != 0) {
    if (HWND target = ::GetDlgItem(window_, focus)) ::SetFocus(target);
  }
  shown_focus_ = focus;
  pushing_ = false;
}

INT_PTR CALLBACK DialogMirror::ChildProc(HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam) {
  // lparam is the Child given to CreateDialogIndirectParamW; its window is set here, during
  // creation, and PushChildren checks it after the call. FALSE leaves the initial focus alone.
  if (message == WM_INITDIALOG) {
    auto* child = reinterpret_cast<Child*>(lparam);
    ::SetWindowLongPtrW(window, DWLP_USER, lparam);
    child->window = window;
    return FALSE;
  }
  auto* child = reinterpret_cast<Child*>(::GetWindowLongPtrW(window, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG, or after WM_DESTROY, find no Child.
  if (child == nullptr) return FALSE;
  // The mirror exists only after creation has returned, so earlier commands are not handled.
  if (message == WM_COMMAND) return child->mirror && child->mirror->OnCommand(wparam, lparam);
  if (message == WM_DRAWITEM) return child->mirror && child->mirror->OnDrawItem(lparam);
  if (message == WM_DESTROY) {
    child->mirror.reset();
    ::SetWindowLongPtrW(window, DWLP_USER, 0);
  }
  return FALSE;
}

void DialogMirror::PushChildren() {
  const std::vector<Dialog*>& wanted = dialog_.children();
  // Windows of children the dialog let go of go with them.
  for (auto it = children_.begin(); it != children_.end();) {
    // Windows of children the dialog no longer lists are destroyed and forgotten.
    if (std::find(wanted.begin(), wanted.end(), (*it)->dialog) == wanted.end()) {
      if ((*it)->window != nullptr) ::DestroyWindow((*it)->window);
      it = children_.erase(it);
    } else {
      ++it;
    }
  }
  for (Dialog* dialog : wanted) {
    auto found = std::find_if(children_.begin(), children_.end(),
                              [&](const auto& c) { return c->dialog == dialog; });
    Child* child = found != children_.end() ? found->get() : nullptr;
    if (child == nullptr) {
      // A child without a template gets no window; it is skipped again at every push.
      if (dialog->dialog_template() == nullptr) continue;
      auto made = std::make_unique<Child>();
      made->dialog = dialog;
      made->bytes = BuildDialogTemplate(*dialog->dialog_template(), TemplateUse::kChild);
      child = made.get();
      // The Child is owned by children_ before its window exists; the unique_ptr keeps its address
      // fixed for ChildProc.
      children_.push_back(std::move(made));
      ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                   reinterpret_cast<const DLGTEMPLATE*>(child->bytes.data()),
                                   window_, ChildProc, reinterpret_cast<LPARAM>(child));
      // Creation that failed leaves an entry with no window, which later pushes find and skip, so
      // it is not tried again.
      if (child->window == nullptr) continue;
      // The child's controls answer through this dialog (its owner), keys included.
      child->mirror = std::make_unique<DialogMirror>(*dialog, after_event_, &owner_);
      child->mirror->set_route(route_);
      child->mirror->Attach(child->window);
    }
    if (child->window == nullptr) continue;
    PlaceChild(*child);
    child->mirror->Push();
  }
}

// Compares against what was last applied; the first call applies style, place and visibility in
// full.
void DialogMirror::PlaceChild(Child& child) {
  const Dialog& d = *child.dialog;
  res::Rect rect = d.window_rect();
  bool moved = !child.placed || rect.x != child.rect.x || rect.y != child.rect.y ||
               rect.width != child.rect.width || rect.height != child.rect.height;
  if (!child.placed || d.window_style() != child.style) {
    LONG_PTR style = ::GetWindowLongPtrW(child.window, GWL_STYLE);
    // Caption and border are cleared, then set again from the framework's style; the caption is
    // tested with the whole mask, so a style with only the border bit gets a border.
    style &= ~static_cast<LONG_PTR>(WS_CAPTION | WS_BORDER);
    if ((d.window_style() & kWsCaption) == kWsCaption) {
      style |= WS_CAPTION;
    } else if (d.window_style() & kWsBorder) {
      style |= WS_BORDER;
    }
    ::SetWindowLongPtrW(child.window, GWL_STYLE, style);
    ::SetWindowPos(child.window, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    child.style = d.window_style();
  }
  if (moved) {
    // The framework places children in the parent's dialog units.
    RECT r{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    ::MapDialogRect(window_, &r);
    ::SetWindowPos(child.window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOACTIVATE);
    child.rect = rect;
  }
  if (!child.placed || d.IsWindowVisible() != child.visible) {
    ::ShowWindow(child.window, d.IsWindowVisible() ? SW_SHOWNA : SW_HIDE);
    child.visible = d.IsWindowVisible();
  }
  child.placed = true;
}

void DialogMirror::PushControl(size_t index) {
  const ControlState& c = dialog_.controls()[index];
  Shown& shown = shown_[index];
  HWND window = controls_[index];
  // With no valid Shown, every part of the control is sent; otherwise only what differs from the
  // last state shown.
  bool all = !shown.valid;
  const ControlState& old = shown.state;
  if (c.IsList()) {
    PushList(index, c, shown);
  } else if (all || c.text != old.text) {
    SetText(window, c.text);
  }
  if (c.kind == res::ControlKind::kCheckBox || c.kind == res::ControlKind::kRadio) {
    if (all || c.check != old.check) {
      ::SendMessageW(window, BM_SETCHECK,
                     c.check == kChecked ? BST_CHECKED
                                         : (c.check == kIndeterminate ? BST_INDETERMINATE
                                                                      : BST_UNCHECKED),
                     0);
    }
  }
  // The read-only flag is sent only to edits.
  if (c.IsEdit()) {
    if (all || (c.style & res::kReadOnly) != (old.style & res::kReadOnly)) {
      ::SendMessageW(window, EM_SETREADONLY, c.IsReadOnly() ? TRUE : FALSE, 0);
    }
  }
  if (all || c.enabled != old.enabled) ::EnableWindow(window, c.enabled ? TRUE : FALSE);
  if (all || c.visible != old.visible) ::ShowWindow(window, c.visible ? SW_SHOWNA : SW_HIDE);
  // The state just sent becomes the state compared against by the next push.
  shown.state = c;
  shown.valid = true;
}

void DialogMirror::PushList(size_t index, const ControlState& c, const Shown& shown) {
  HWND window = controls_[index];
  bool combo = c.kind == res::ControlKind::kComboBox;
  // The list is refilled whenever its item texts differ from those shown; inserting at -1 appends
  // each item.
  bool reset = !shown.valid || !SameItems(c.items, shown.state.items);
  if (reset) {
    ::SendMessageW(window, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    for (const ListItem& item : c.items) {
      std::wstring text = os::GbkToWide(item.text);
      ::SendMessageW(window, combo ? CB_INSERTSTRING : LB_INSERTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  // A selection of -1 clears the window's selection.
  if (reset || c.selection != shown.state.selection) {
    ::SendMessageW(window, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(c.selection),
                   0);
  }
  // Only list boxes have in-place edits, and they are updated at every push.
  if (!combo) PushInPlaceEdit(index);
  // The edit part of a drop-down combo box shows its own text, chosen item or not.
  if (IsEditableCombo(c) && (reset || c.text != shown.state.text || c.selection != shown.state.selection)) {
    SetText(window, c.text);
  }
}

// Reads the window into the framework's control and records the result as shown, so the next Push
// does not send it back.
void DialogMirror::Pull(size_t index) {
  ControlState* c = dialog_.GetDlgItem(dialog_.controls()[index].id);
  if (c == nullptr) return;
  HWND window = controls_[index];
  switch (c->kind) {
    case res::ControlKind::kEdit: {
      c->text = WindowText(window);
      DWORD begin = 0, end = 0;
      ::SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&begin),
                     reinterpret_cast<LPARAM>(&end));
      // Selections are kept in the framework as GBK byte offsets.
      c->selection_begin = GbkOffset(window, begin);
      c->selection_end = GbkOffset(window, end);
      break;
    }
    case res::ControlKind::kComboBox: {
      LRESULT selection = ::SendMessageW(window, CB_GETCURSEL, 0, 0);
      // CB_ERR, meaning no selection, is stored as -1.
      c->selection = selection == CB_ERR ? -1 : static_cast<int>(selection);
      if (IsEditableCombo(*c)) c->text = WindowText(window);
      break;
    }
    case res::ControlKind::kListBox: {
      LRESULT selection = ::SendMessageW(window, LB_GETCURSEL, 0, 0);
      c->selection = selection == LB_ERR ? -1 : static_cast<int>(selection);
      break;
    }
    case res::ControlKind::kCheckBox:
    case res::ControlKind::kRadio: {
      LRESULT state = ::SendMessageW(window, BM_GETCHECK, 0, 0);
      c->check = state == BST_CHECKED ? kChecked
                                      : (state == BST_INDETERMINATE ? kIndeterminate : kUnchecked);
      break;
    }
    default:
      break;
  }
  shown_[index].state = *c;
  shown_[index].valid = true;
}

// Walks up the parents to the direct child of the dialog and returns that window's id; a window
// outside the dialog gives 0. For the edit inside a combo box this is the combo box's id.
int DialogMirror::ControlIdOf(HWND inner) const {
  for (HWND w = inner; w != nullptr && w != window_; w = ::GetParent(w)) {
    if (::GetParent(w) == window_) return ::GetDlgCtrlID(w);
  }
  return 0;
}

void DialogMirror::Notified(int id, Notification code) {
  bool handled = owner_.Notify(id, code);
  // A dialog's own OK and Cancel buttons close it unless the dialog answers them itself.
  if (!handled && code == Notification::kClicked) {
    if (id == res::kIdOkButton) owner_.OnOK();
    if (id == res::kIdCancelButton) owner_.OnCancel();
  }
  // After the handlers and after_event_ have run, Push shows whatever they changed.
  if (after_event_) after_event_();
  Push();
}

// A gained focus is taken as the user's move and passed to the owner; shown_focus_ is updated so
// Push does not set it again.
void DialogMirror::UserFocus(int id, bool gained) {
  if (gained) {
    shown_focus_ = id;
    owner_.MoveFocus(id);
  } else {
    if (shown_focus_ == id) shown_focus_ = 0;
    // The window that takes the focus has it already: the control that loses it hears
    // where it goes, as a click on another control tells it (a list's in-place edit stays
    // open while its own browse button is clicked).
    HWND gaining = ::GetFocus();
    int next = gaining != nullptr && ::IsChild(window_, gaining) ? ControlIdOf(gaining) : 0;
    if (next == res::kStaticId) next = 0;
    if (owner_.GetFocus() == id) owner_.MoveFocus(next);
  }
  if (after_event_) after_event_();
  Push();
}

// Keys go to the control that owns the message's window, through route_ when set and otherwise the
// owner's PreTranslateMessage; the result tells whether the key was consumed.
bool DialogMirror::RouteKey(const MSG& msg) {
  int target = ControlIdOf(msg.hwnd);
  // The framework knows no controls of its own id -1; such windows get their keys as they are.
  if (target == res::kStaticId) return false;
  bool consumed = RouteKeyMessage(msg, target, [this](const Message& m) {
    return route_ ? route_(m) : owner_.PreTranslateMessage(m);
  });
  if (after_event_) after_event_();
  Push();
  return consumed;
}

// A command with no control window is not handled here; commands from windows outside this mirror
// return false too.
bool DialogMirror::OnCommand(WPARAM wparam, LPARAM lparam) {
  HWND from = reinterpret_cast<HWND>(lparam);
  if (from == nullptr) return false;
  size_t index = 0;
  while (index < controls_.size() && controls_[index] != from) ++index;
  if (index >= controls_.size() || index >= dialog_.controls().size()) return false;
  // Notifications caused by the mirror's own push are swallowed.
  if (pushing_) return true;
  const ControlState& c = dialog_.controls()[index];
  int id = c.id;
  if (id == res::kStaticId) return true;
  int code = HIWORD(wparam);
  switch (c.kind) {
    case res::ControlKind::kEdit:
      if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        UserFocus(id, code == EN_SETFOCUS);
      } else if (code == EN_CHANGE) {
        Pull(index);
        Notified(id, Notification::kChange);
      }
      return true;
    case res::ControlKind::kComboBox:
      if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) {
        UserFocus(id, code == CBN_SETFOCUS);
      } else if (code == CBN_SELCHANGE) {
        Pull(index);
        // The edit part takes the chosen item's text only after this notification.
        ControlState* state = dialog_.GetDlgItem(id);
        // Pull still read the old edit text, so the chosen item's text is stored and marked as
        // shown.
        if (IsEditableCombo(*state) && state->selection >= 0) {
          state->text = state->items[state->selection].text;
          shown_[index].state.text = state->text;
        }
        Notified(id, Notification::kSelChange);
      } else if (code == CBN_EDITCHANGE) {
        Pull(index);
        Notified(id, Notification::kEditChange);
      } else if (code == CBN_DBLCLK) {
        Notified(id, Notification::kDoubleClick);
      }
      return true;
    case res::ControlKind::kListBox:
      if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) {
        UserFocus(id, code == LBN_SETFOCUS);
      } else if (code == LBN_SELCHANGE) {
        Pull(index);
        Notified(id, Notification::kSelChange);
      } else if (code == LBN_DBLCLK) {
        Notified(id, Notification::kDoubleClick);
      }
      return true;
    case res::ControlKind::kButton:
    case res::ControlKind::kCheckBox:
    case res::ControlKind::kRadio:
    case res::ControlKind::kOwnerDrawButton:
      if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
        UserFocus(id, code == BN_SETFOCUS);
      } else if (code == BN_CLICKED) {
        // Each radio of the group is pulled, since an automatic radio has already changed the
        // others' windows.
        if (c.kind == res::ControlKind::kRadio) {
          // An automatic radio has cleared the others of its group already.
          for (int other : dialog_.RadioGroupOf(id)) {
            for (size_t i = 0; i < controls_.size() && i < dialog_.controls().size(); ++i) {
              if (dialog_.controls()[i].id == other) Pull(i);
            }
          }
        } else {
          Pull(index);
        }
        Notified(id, Notification::kClicked);
      } else if (code == BN_DOUBLECLICKED) {
        Notified(id, Notification::kDoubleClick);
      }
      return true;
    // Commands from other kinds of control are taken as handled and ignored.
    default:
      return true;
  }
}

}  // namespace ui::win32
