#include "ui/win32/dialog_window.h"

#include <memory>
#include <vector>

#include "os/win32/wide_text.h"
#include "ui/win32/dialog_mirror.h"
#include "ui/win32/in_memory_template.h"
#include "ui/win32/key_hook.h"
#include "ui/framework/ui_services.h"

namespace ui::win32 {

namespace {

struct DialogContext {
  Dialog* dialog = nullptr;
  HWND window = nullptr;
  std::unique_ptr<DialogMirror> mirror;
  bool ending = false;

  // The framework ends a dialog by a flag; the window follows.
  void EndIfEnded() {
    if (dialog->IsEnded() && !ending && window != nullptr) {
      ending = true;
      ::EndDialog(window, dialog->result());
    }
  }
};

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* context = reinterpret_cast<DialogContext*>(lparam);
    ::SetWindowLongPtrW(window, DWLP_USER, lparam);
    context->window = window;
    context->mirror = std::make_unique<DialogMirror>(*context->dialog,
                                                     [context] { context->EndIfEnded(); });
    context->mirror->Attach(window);
    ::SetWindowTextW(window, os::GbkToWide(context->dialog->GetWindowText()).c_str());
    // Where the dialog put the focus itself, the mirror has moved it there; otherwise the
    // first control that takes it gets it.
    return context->dialog->GetFocus() == 0 ? TRUE : FALSE;
  }
  auto* context = reinterpret_cast<DialogContext*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (context == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      if (context->mirror->OnCommand(wparam, lparam)) return TRUE;
      // Enter and Esc the dialog manager turned into OK and Cancel (the hook hands the
      // keys to PreTranslateMessage first), and the caption's close box.
      if (LOWORD(wparam) == IDOK) {
        context->dialog->OnOK();
      } else if (LOWORD(wparam) == IDCANCEL) {
        context->dialog->OnCancel();
      } else {
        return FALSE;
      }
      context->EndIfEnded();
      context->mirror->Push();
      return TRUE;
    case WM_DRAWITEM:
      return context->mirror->OnDrawItem(lparam);
    case WM_DESTROY:
      context->mirror.reset();
      ::SetWindowLongPtrW(window, DWLP_USER, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int RunDialog(Dialog& dialog, HWND owner) {
  if (dialog.dialog_template() == nullptr) return -1;
  std::vector<uint32_t> bytes = BuildDialogTemplate(*dialog.dialog_template(), TemplateUse::kModal);
  DialogContext context;
  context.dialog = &dialog;
  ScopedKeyHook keys;
  INT_PTR result = ::DialogBoxIndirectParamW(
      ::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner,
      DialogProc, reinterpret_cast<LPARAM>(&context));
  if (result == -1) return -1;
  // Closed by other means than its buttons: cancelled.
  if (!dialog.IsEnded()) dialog.OnCancel();
  return dialog.IsEnded() ? dialog.result() : kIdCancel;
}

}  // namespace ui::win32
