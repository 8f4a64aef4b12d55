/*
 * Adds page behaviour to Dialog. Activation reloads controls except the first time, deactivation
 * saves and can refuse, apply and reset run OnOK and OnCancel, and a page still on a sheet removes
 * itself when destroyed.
 */
#include "ui/framework/property_page.h"

#include "ui/framework/property_sheet.h"

namespace ui {

PropertyPage::PropertyPage(int template_id) : Dialog(template_id) {
  if (dialog_template()) tab_caption_ = dialog_template()->caption;
}

PropertyPage::~PropertyPage() {
  if (sheet_) sheet_->RemovePage(this);
}

bool PropertyPage::OnSetActive() {
  if (first_set_active_) {
    // The first activation skips reloading, since OnInitDialog has already loaded the fields into
    // the controls.
    first_set_active_ = false;
  } else {
    UpdateData(false);
  }
  return true;
}

// A failed save returns false, so the page can refuse to be left.
bool PropertyPage::OnKillActive() { return UpdateData(true); }

bool PropertyPage::OnApply() {
  OnOK();
  return true;
}

void PropertyPage::OnReset() { OnCancel(); }

void PropertyPage::SetModified(bool modified) { modified_ = modified; }

}  // namespace ui
