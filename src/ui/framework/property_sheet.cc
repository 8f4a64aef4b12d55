/*
 * Implements the sheet as an ordered list of pages it does not own, the index of the page in
 * front, and the created_ and ended_ flags that the buttons check. Create runs OnInitDialog, and
 * that shows the chosen page through Activate, which creates the page's window on first use, marks
 * it shown and sends OnSetActive. Tab switches ask the page in front through LeaveActivePage
 * first. OK and Apply run ApplyAll; Cancel resets the shown pages; OK and Cancel finish in
 * EndSheet, which only records the result for whoever runs the modal loop. button_focus_ holds the
 * id of a focused sheet button, and 0 means the focus is in the page.
 */
#include "ui/framework/property_sheet.h"

#include "ui/framework/ui_services.h"

namespace ui {

PropertySheet::PropertySheet(std::string caption) : title_(std::move(caption)) {}

// Only pages that still point here are detached, so a page that was later added to another sheet
// keeps its link to that sheet.
PropertySheet::~PropertySheet() {
  for (PropertyPage* page : pages_) {
    if (page && page->sheet_ == this) page->sheet_ = nullptr;
  }
}

void PropertySheet::AddPage(PropertyPage* page) {
  if (!page) return;
  page->sheet_ = this;
  pages_.push_back(page);
  // The first page added to a sheet that is already created comes to the front at once; before
  // Create, OnInitDialog does this instead.
  if (created_ && pages_.size() == 1) Activate(0);
}

void PropertySheet::RemovePage(PropertyPage* page) {
  int index = GetPageIndex(page);
  if (index < 0) return;
  pages_.erase(pages_.begin() + index);
  if (page->sheet_ == this) page->sheet_ = nullptr;
  // Keeps active_ on the same page or a neighbour. With pages 0..2 and active 2, removing 0 gives
  // 1, and removing 2 also gives 1. With active 1, removing 1 leaves 1, which is now the page that
  // was behind it.
  if (active_ > index || active_ >= GetPageCount()) active_ = active_ > 0 ? active_ - 1 : 0;
}

PropertyPage* PropertySheet::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return pages_[index];
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i) {
    if (pages_[i] == page) return i;
  }
  return -1;
}

bool PropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return false;
  // Before Create only the index is stored, and no page is asked; OnInitDialog activates it later.
  if (!created_) {
    active_ = index;
    return true;
  }
  // Choosing the page already in front asks nothing and sends no OnSetActive.
  if (index == active_) return true;
  if (!LeaveActivePage()) return false;
  return Activate(index);
}

bool PropertySheet::LeaveActivePage() {
  PropertyPage* current = GetActivePage();
  if (current == nullptr) return true;
  // Clicking the tab takes the focus out of the field being edited, so its leave-field
  // check runs before the page hears that it goes to the back.
  current->MoveFocus(0);
  return current->OnKillActive();
}

void PropertySheet::SetExtraButton(int id, std::string text, res::Rect rect,
                                   std::function<void()> on_click) {
  extra_button_id_ = id;
  extra_button_text_ = std::move(text);
  extra_button_rect_ = rect;
  on_extra_button_ = std::move(on_click);
}

res::Rect PropertySheet::GetButtonRect(int id) const {
  // Bottom row of a sheet around 330 by 215 dialog-unit pages, in pixels.
  switch (id) {
    // Fixed pixel rectangles; any other id, the extra button included, gets an empty rectangle.
    case kIdOk: return {314, 392, 75, 23};
    case kIdCancel: return {395, 392, 75, 23};
    case kIdApplyNow: return {476, 392, 75, 23};
    default: return {};
  }
}

bool PropertySheet::Create() {
  if (created_) return true;
  // created_ is set before OnInitDialog, so a second Create does not run it again. ended_ is
  // cleared so that a sheet ended earlier takes button presses again.
  created_ = true;
  ended_ = false;
  OnInitDialog();
  return true;
}

int PropertySheet::DoModal() {
  // The first page is active before the services start the loop.
  Create();
  return CurrentUiServices().RunModal(*this);
}

bool PropertySheet::OnInitDialog() {
  if (pages_.empty()) return true;
  // An index that no longer fits, for example after RemovePage, falls back to the first page.
  if (active_ < 0 || active_ >= GetPageCount()) active_ = 0;
  Activate(active_);
  return true;
}

bool PropertySheet::PreTranslateMessage(const Message& message) {
  if (message.kind != MessageKind::kKeyDown) return false;
  if (message.key == kVkReturn) {
    // The key is consumed even when a page refuses OK, so the control never sees the Return.
    PressOk();
    return true;
  }
  if (message.key == kVkEscape) {
    PressCancel();
    return true;
  }
  return false;
}

bool PropertySheet::CreatePage(int index) {
  PropertyPage* page = GetPage(index);
  return page && page->Create();
}

// Neither shown_ nor active_ is touched, so a page created this way is skipped by ApplyAll and
// PressCancel.
bool PropertySheet::EnsurePageCreated(int index) { return CreatePage(index); }

bool PropertySheet::Activate(int index) {
  if (!CreatePage(index)) return false;
  active_ = index;
  // Activating a page takes the focus off any sheet button, so GetFocusId reports the page's
  // control again.
  button_focus_ = 0;
  // shown_ is set before OnSetActive and is never cleared, so the page takes part in every later
  // apply or reset.
  pages_[index]->shown_ = true;
  pages_[index]->OnSetActive();
  return true;
}

bool PropertySheet::ApplyAll() {
  PropertyPage* current = GetActivePage();
  // The front page reads its controls first. If it refuses, no page's OnApply runs at all.
  if (current && !current->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    PropertyPage* page = pages_[i];
    // A page only listed (EnsurePageCreated) was never seen by the user: nothing to apply.
    if (!page->WasShown()) continue;
    if (!page->OnApply()) {
      // The refusing page comes to the front so the user sees what to fix.
      if (i != active_) Activate(i);
      return false;
    }
  }
  return true;
}

void PropertySheet::EndSheet(int result) {
  // Only records the end; a modal runner watches IsEnded to stop.
  ended_ = true;
  result_ = result;
}

bool PropertySheet::PressOk() {
  if (ended_) return false;
  // Moving the focus to the button first takes it out of the field being edited, so that field's
  // leave check runs before OnKillActive.
  FocusButton(kIdOk);
  if (!ApplyAll()) return false;
  EndSheet(kIdOk);
  return true;
}

bool PropertySheet::PressApply() {
  if (ended_ || !IsApplyEnabled()) return false;
  FocusButton(kIdApplyNow);
  if (!ApplyAll()) return false;
  // Clearing every page's modified flag makes IsApplyEnabled false until a page is changed again.
  for (PropertyPage* page : pages_) page->SetModified(false);
  // The page in front hears that it is active again, as after the real Apply button.
  if (PropertyPage* current = GetActivePage()) current->OnSetActive();
  return true;
}

void PropertySheet::PressCancel() {
  if (ended_) return;
  FocusButton(kIdCancel);
  for (PropertyPage* page : pages_) {
    // A page created only for listing was never shown and so hears no reset.
    if (page->WasShown()) page->OnReset();
  }
  EndSheet(kIdCancel);
}

bool PropertySheet::PressExtraButton() {
  if (ended_ || !HasExtraButton()) return false;
  FocusButton(extra_button_id_);
  // The press counts as taken even when no callback was set.
  if (on_extra_button_) on_extra_button_();
  return true;
}

bool PropertySheet::IsApplyEnabled() const {
  for (const PropertyPage* page : pages_) {
    if (page->IsModified()) return true;
  }
  return false;
}

bool PropertySheet::RouteMessage(const Message& message) {
  PropertyPage* page = GetActivePage();
  // The page filters first, so a key it consumes reaches neither the sheet's Return/Escape
  // handling nor the control.
  if (page && page->PreTranslateMessage(message)) return true;
  return PreTranslateMessage(message);
}

int PropertySheet::GetFocusId() const {
  if (button_focus_ != 0) return button_focus_;
  const PropertyPage* page = GetActivePage();
  return page ? page->GetFocus() : 0;
}

void PropertySheet::FocusButton(int id) {
  // The page's focus is moved out only while the focus is still in the page, so going from one
  // button to another does not run a field's leave check twice.
  if (PropertyPage* page = GetActivePage(); page && button_focus_ == 0) page->MoveFocus(0);
  button_focus_ = id;
}

}  // namespace ui
