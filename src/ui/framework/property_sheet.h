// The modal property sheet: tabs of pages, OK / Cancel / Apply, an optional extra button,
// and the routing of keyboard messages through PreTranslateMessage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "res/dialog_template.h"
#include "ui/framework/property_page.h"

namespace ui {

class PropertySheet {
 public:
  explicit PropertySheet(std::string caption);
  virtual ~PropertySheet();
  PropertySheet(const PropertySheet&) = delete;
  PropertySheet& operator=(const PropertySheet&) = delete;

  // Pages are not owned; they stand in the order added, which is also the apply order.
  void AddPage(PropertyPage* page);
  // The page stops being one of the sheet's; the pages behind it move up.
  void RemovePage(PropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage* GetPage(int index) const;
  int GetPageIndex(const PropertyPage* page) const;
  PropertyPage* GetActivePage() const { return GetPage(active_); }
  int GetActiveIndex() const { return active_; }
  // Before the sheet is created this chooses the first page; afterwards it is the user
  // switching tabs: the page in front must agree to leave. False when it refuses.
  bool SetActivePage(int index);
  bool SetActivePage(PropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

  std::string GetWindowText() const { return title_; }
  void SetWindowText(const std::string& text) { title_ = text; }

  // An extra push button beside OK, Cancel and Apply.
  void SetExtraButton(int id, std::string text, res::Rect rect, std::function<void()> on_click);
  bool HasExtraButton() const { return extra_button_id_ != 0; }
  int extra_button_id() const { return extra_button_id_; }
  const std::string& extra_button_text() const { return extra_button_text_; }
  res::Rect extra_button_rect() const { return extra_button_rect_; }
  // Rectangles of OK (1), Cancel (2) and Apply (kIdApplyNow) in the sheet's client area.
  res::Rect GetButtonRect(int id) const;

  // Creates the window: OnInitDialog, which shows the first page.
  bool Create();
  bool IsCreated() const { return created_; }
  // Creates the sheet and lets the current UiServices run it; returns the end code.
  int DoModal();
  bool IsEnded() const { return ended_; }
  int result() const { return result_; }

  virtual bool OnInitDialog();
  // True consumes the message. The default takes Return as OK and Escape as Cancel.
  virtual bool PreTranslateMessage(const Message& message);

  // The buttons. OK and Apply return false when a page refused; Apply also when it is
  // disabled because no page is modified.
  bool PressOk();
  bool PressApply();
  void PressCancel();
  bool PressExtraButton();
  bool IsApplyEnabled() const;

  // A keyboard message for a control of the page in front: the page and then the sheet
  // may consume it; otherwise the control gets it. Returns true when it was consumed.
  bool RouteMessage(const Message& message);

  // The control with the keyboard focus: a sheet button's id, else the focused control of
  // the page in front, else 0.
  int GetFocusId() const;
  // The user moves the focus to one of the sheet's buttons.
  void FocusButton(int id);
  // The user moves the focus back into the page in front.
  void ReturnFocusToPage() { button_focus_ = 0; }

  // Makes a page's window exist without bringing it to the front (for rendering).
  bool EnsurePageCreated(int index);

  // The two halves of SetActivePage, for a backend whose window system switches the tabs
  // itself and asks first whether the page in front may go: LeaveActivePage is that
  // question (the field being edited loses the focus, then OnKillActive); EnterPage brings
  // a page to the front without asking anyone.
  bool LeaveActivePage();
  bool EnterPage(int index) { return Activate(index); }

 private:
  bool CreatePage(int index);
  bool Activate(int index);
  bool ApplyAll();
  void EndSheet(int result);

  std::vector<PropertyPage*> pages_;
  std::string title_;
  int active_ = 0;
  bool created_ = false;
  bool ended_ = false;
  int result_ = 0;
  int button_focus_ = 0;
  int extra_button_id_ = 0;
  std::string extra_button_text_;
  res::Rect extra_button_rect_;
  std::function<void()> on_extra_button_;
};

}  // namespace ui
