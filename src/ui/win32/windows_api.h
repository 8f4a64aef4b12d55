// The system's headers as this backend includes them: the names the dialog framework shares
// with the system's character-set macros (MessageBox, PropertySheet, GetWindowText, …) stay
// the framework's; the backend calls the system's wide functions by their full names.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#undef MessageBox
#undef PropertySheet
#undef GetWindowText
#undef SetWindowText
#undef GetDlgItemText
#undef SetDlgItemText
