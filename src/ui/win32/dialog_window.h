// Runs a framework Dialog as a real modal dialog built from its template.
#pragma once

#include "ui/win32/windows_api.h"

#include "ui/framework/dialog.h"

namespace ui::win32 {

// Returns the dialog's end code.
int RunDialog(Dialog& dialog, HWND owner);

}  // namespace ui::win32
