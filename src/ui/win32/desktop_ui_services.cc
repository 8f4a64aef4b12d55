#include "ui/win32/desktop_ui_services.h"


#include "os/win32/wide_text.h"
#include "ui/win32/windows_api.h"
#include "ui/win32/dialog_window.h"
#include "ui/win32/sheet_window.h"

namespace ui::win32 {

namespace {

UINT ButtonFlags(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOkCancel: return MB_OKCANCEL;
    case MessageButtons::kYesNo: return MB_YESNO;
    case MessageButtons::kYesNoCancel: return MB_YESNOCANCEL;
    default: return MB_OK;
  }
}

UINT IconFlags(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation: return MB_ICONINFORMATION;
    case MessageIcon::kQuestion: return MB_ICONQUESTION;
    case MessageIcon::kExclamation: return MB_ICONEXCLAMATION;
    case MessageIcon::kStop: return MB_ICONSTOP;
    default: return 0;
  }
}

// The window a new modal window belongs to: the one the user works in now.
HWND Owner() { return ::GetActiveWindow(); }

// Paths longer than the classic limit are rare in a project; the chooser's buffer holds
// many of them for a multiple choice.
constexpr DWORD kFileBufferChars = 32 * 1024;

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) {
    ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

}  // namespace

std::wstring FileDialogFilter(const std::string& gbk_filter) {
  std::wstring filter = os::GbkToWide(gbk_filter);
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  // Ended by two zeros whatever the text ended with.
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  return filter;
}

std::vector<std::string> ChosenFiles(const wchar_t* buffer) {
  std::vector<std::wstring> parts;
  for (const wchar_t* p = buffer; *p != L'\0'; p += parts.back().size() + 1) {
    parts.emplace_back(p);
  }
  std::vector<std::string> files;
  if (parts.size() == 1) {
    files.push_back(os::WideToGbk(parts[0]));
  } else if (parts.size() > 1) {
    std::wstring folder = parts[0];
    if (!folder.empty() && folder.back() != L'\\') folder.push_back(L'\\');
    for (size_t i = 1; i < parts.size(); ++i) files.push_back(os::WideToGbk(folder + parts[i]));
  }
  return files;
}

int DesktopUiServices::MessageBox(const std::string& text, const std::string& caption,
                                  MessageButtons buttons, MessageIcon icon) {
  int answer = ::MessageBoxW(Owner(), os::GbkToWide(text).c_str(), os::GbkToWide(caption).c_str(),
                             ButtonFlags(buttons) | IconFlags(icon));
  // No box could be shown (no desktop; wine without a display answers -1): the answer
  // nobody gave.
  return answer <= 0 ? DefaultAnswer(buttons) : answer;
}

void DesktopUiServices::Beep(MessageIcon kind) { ::MessageBeep(IconFlags(kind)); }

std::optional<std::vector<std::string>> DesktopUiServices::OpenFiles(
    const OpenFileRequest& request) {
  std::wstring filter = FileDialogFilter(request.filter);
  std::wstring title = os::GbkToWide(request.title);
  std::wstring extension = os::GbkToWide(request.default_extension);
  std::wstring folder = os::GbkToWide(request.initial_folder);
  std::vector<wchar_t> buffer(kFileBufferChars, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = Owner();
  ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kFileBufferChars;
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (request.allow_multiple) ofn.Flags |= OFN_ALLOWMULTISELECT;
  if (request.hide_read_only) ofn.Flags |= OFN_HIDEREADONLY;
  if (request.file_must_exist) ofn.Flags |= OFN_FILEMUSTEXIST;
  if (!::GetOpenFileNameW(&ofn)) return std::nullopt;
  return ChosenFiles(buffer.data());
}

std::optional<FolderChoice> DesktopUiServices::BrowseForFolder(const std::string& title,
                                                               const std::string& initial) {
  // The new-style browser is a COM client; a thread the host left uninitialised gets an
  // apartment for the call.
  HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring wide_title = os::GbkToWide(title);
  std::wstring start = os::GbkToWide(initial);
  wchar_t display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = Owner();
  info.pszDisplayName = display;
  info.lpszTitle = wide_title.c_str();
  info.ulFlags = BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  std::optional<FolderChoice> choice;
  if (PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info)) {
    wchar_t path[MAX_PATH] = {};
    FolderChoice result;
    // A virtual item (a printer, the network) has no file-system path, only its name.
    if (::SHGetPathFromIDListW(chosen, path)) result.path = os::WideToGbk(path);
    result.display_name = os::WideToGbk(display);
    ::CoTaskMemFree(chosen);
    choice = result;
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return choice;
}

int DesktopUiServices::RunModal(Dialog& dialog) { return RunDialog(dialog, Owner()); }

int DesktopUiServices::RunModal(PropertySheet& sheet) { return RunPropertySheet(sheet, Owner()); }

DesktopUiServices& Desktop() {
  static DesktopUiServices desktop;
  return desktop;
}

}  // namespace ui::win32
