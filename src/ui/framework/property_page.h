// One tab of a property sheet: a dialog whose window is created the first time its tab is
// shown, with the activation and apply notifications of the framework's page class.
#pragma once

#include "ui/framework/dialog.h"

namespace ui {

class PropertySheet;

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(int template_id);
  // A page may end before its sheet (a sheet's own pages are its members, destroyed before
  // the sheet's base part); it leaves the sheet so nothing reaches it afterwards.
  ~PropertyPage() override;

  // The tab text: the template's caption.
  const std::string& tab_caption() const { return tab_caption_; }
  PropertySheet* sheet() const { return sheet_; }

  // The page comes to the front. The default refreshes the controls from the fields on
  // every activation but the first.
  virtual bool OnSetActive();
  // The page is about to leave the front, or the sheet is about to apply. False keeps the
  // page in front. The default reads the controls into the fields.
  virtual bool OnKillActive();
  // OK or Apply, sent to every page whose window exists, in page order. False refuses and
  // keeps the sheet open on this page.
  virtual bool OnApply();
  // The sheet was cancelled.
  virtual void OnReset();
  // Pages do not end a dialog; the sheet does.
  void OnOK() override {}
  void OnCancel() override {}
  bool PreTranslateMessage(const Message&) override { return false; }

  // Drives the sheet's Apply button.
  void SetModified(bool modified = true);
  bool IsModified() const { return modified_; }
  // The page has been in front at least once. A page whose window exists only so that the
  // sheet could be listed has not: it is neither applied nor reset.
  bool WasShown() const { return shown_; }

 private:
  friend class PropertySheet;
  PropertySheet* sheet_ = nullptr;
  std::string tab_caption_;
  bool first_set_active_ = true;
  bool modified_ = false;
  bool shown_ = false;
};

}  // namespace ui
