// Runs a framework PropertySheet as the system's modal property sheet. Each page's window is
// built from its template when its tab is first shown and mirrored (DialogMirror); the
// system's tab changes, OK, Cancel and Apply are handed to the framework's sheet, which
// decides, and the system's sheet follows what it decided.
#pragma once

#include "ui/win32/windows_api.h"

#include "ui/framework/property_sheet.h"

namespace ui::win32 {

// Returns the framework sheet's end code.
int RunPropertySheet(PropertySheet& sheet, HWND owner);

// The window of the innermost sheet running now, or null (for tests that work it).
HWND CurrentSheetWindow();

}  // namespace ui::win32
