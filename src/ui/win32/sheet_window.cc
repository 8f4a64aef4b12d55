#include "ui/win32/sheet_window.h"

#include <memory>
#include <string>
#include <vector>

#include "os/win32/wide_text.h"
#include "ui/win32/dialog_mirror.h"
#include "ui/win32/in_memory_template.h"
#include "ui/win32/key_hook.h"
#include "ui/framework/ui_services.h"

namespace ui::win32 {

namespace {

constexpr int kApplyId = 0x3021;

class SheetSession;

struct PageContext {
  SheetSession* session = nullptr;
  int index = 0;
  std::vector<uint32_t> bytes;  // the page's template, read when its tab is first shown
  std::unique_ptr<DialogMirror> mirror;
};

class SheetSession {
 public:
  explicit SheetSession(PropertySheet& sheet) : sheet_(sheet) {}

  int Run(HWND owner);
  HWND window() const { return window_; }

  // The system's sheet is set up: its buttons exist.
  void Initialized(HWND window);
  void PageCreated(PageContext& page, HWND window);
  // The framework's answers to the system's page notifications.
  void PageShown(int index);
  bool PageMayLeave();
  LRESULT SheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // After anything the framework did: the windows show its state, the tab in front is its
  // page in front, and a sheet it ended closes.
  void Sync();

  static SheetSession* starting;
  static std::vector<SheetSession*> running;

 private:
  void Press(int id);

  PropertySheet& sheet_;
  std::vector<std::unique_ptr<PageContext>> pages_;
  HWND window_ = nullptr;
  WNDPROC original_proc_ = nullptr;
  std::string shown_title_;
  bool closing_ = false;    // the framework ended the sheet; the system's closes it now
  bool switching_ = false;  // the tab change is the framework's own, already decided
  bool syncing_ = false;
};

SheetSession* SheetSession::starting = nullptr;
std::vector<SheetSession*> SheetSession::running;

INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* sheet_page = reinterpret_cast<PROPSHEETPAGEW*>(lparam);
    auto* page = reinterpret_cast<PageContext*>(sheet_page->lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
    page->session->PageCreated(*page, window);
    return TRUE;
  }
  auto* page = reinterpret_cast<PageContext*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (page == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      return page->mirror && page->mirror->OnCommand(wparam, lparam);
    case WM_DRAWITEM:
      return page->mirror && page->mirror->OnDrawItem(lparam);
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lparam);
      LONG_PTR result = 0;
      switch (header->code) {
        case PSN_SETACTIVE:
          page->session->PageShown(page->index);
          break;
        case PSN_KILLACTIVE:
          result = page->session->PageMayLeave() ? FALSE : TRUE;
          break;
        case PSN_APPLY:
          result = PSNRET_NOERROR;
          break;
        case PSN_QUERYCANCEL:
          result = FALSE;
          break;
        case PSN_RESET:
          break;
        default:
          return FALSE;
      }
      ::SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_DESTROY:
      page->mirror.reset();
      ::SetWindowLongPtrW(window, DWLP_USER, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

int CALLBACK SheetCallback(HWND window, UINT message, LPARAM) {
  if (message == PSCB_INITIALIZED && SheetSession::starting != nullptr) {
    SheetSession::starting->Initialized(window);
  }
  return 0;
}

LRESULT CALLBACK SheetSubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  for (SheetSession* session : SheetSession::running) {
    if (session->window() == window) return session->SheetProc(window, message, wparam, lparam);
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

int SheetSession::Run(HWND owner) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  std::vector<PROPSHEETPAGEW> sheet_pages;
  for (int i = 0; i < sheet_.GetPageCount(); ++i) {
    PropertyPage* page = sheet_.GetPage(i);
    auto context = std::make_unique<PageContext>();
    context->session = this;
    context->index = i;
    if (page->dialog_template() != nullptr) {
      context->bytes = BuildDialogTemplate(*page->dialog_template(), TemplateUse::kPropertyPage);
    } else {
      context->bytes = BuildDialogTemplate(res::DialogTemplate{0, page->tab_caption(), 330, 215, {}},
                                           TemplateUse::kPropertyPage);
    }
    PROPSHEETPAGEW p{};
    p.dwSize = sizeof p;
    p.dwFlags = PSP_DLGINDIRECT;
    p.hInstance = instance;
    p.pResource = reinterpret_cast<const DLGTEMPLATE*>(context->bytes.data());
    p.pfnDlgProc = PageProc;
    p.lParam = reinterpret_cast<LPARAM>(context.get());
    sheet_pages.push_back(p);
    pages_.push_back(std::move(context));
  }
  std::wstring caption = os::GbkToWide(sheet_.GetWindowText());
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_NOCONTEXTHELP;
  header.hwndParent = owner;
  header.hInstance = instance;
  header.pszCaption = caption.c_str();
  header.nPages = static_cast<UINT>(sheet_pages.size());
  header.nStartPage = static_cast<UINT>(sheet_.GetActiveIndex() < 0 ? 0 : sheet_.GetActiveIndex());
  header.ppsp = sheet_pages.data();
  header.pfnCallback = SheetCallback;

  ScopedKeyHook keys;
  running.push_back(this);
  SheetSession* outer = starting;
  starting = this;
  ::PropertySheetW(&header);
  starting = outer;
  running.pop_back();
  // A sheet closed by other means than its buttons (its owner went away) ends as cancelled.
  if (!sheet_.IsEnded()) sheet_.PressCancel();
  return sheet_.result();
}

void SheetSession::Initialized(HWND window) {
  window_ = window;
  starting = nullptr;
  original_proc_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SheetSubclassProc)));
  if (sheet_.HasExtraButton()) {
    // Left of OK, the same size and height as OK, with the sheet's font.
    HWND ok = ::GetDlgItem(window, IDOK);
    RECT rect{};
    ::GetWindowRect(ok, &rect);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    int width = rect.right - rect.left;
    HWND button = ::CreateWindowExW(
        0, L"BUTTON", os::GbkToWide(sheet_.extra_button_text()).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, sheet_.extra_button_rect().x,
        rect.top, width, rect.bottom - rect.top, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(sheet_.extra_button_id())),
        ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(button, WM_SETFONT, ::SendMessageW(window, WM_GETFONT, 0, 0), TRUE);
  }
  // Keys for the tabs and the sheet's buttons pass the sheet's PreTranslateMessage too (the
  // page in front first), as every key of the sheet's windows does: Esc on a tab must not
  // close a sheet that keeps it from doing so.
  SetWindowKeyRoute(window, [this](const MSG& msg) {
    int target = 0;
    for (HWND w = msg.hwnd; w != nullptr && w != window_; w = ::GetParent(w)) {
      if (::GetParent(w) == window_) target = ::GetDlgCtrlID(w);
    }
    bool consumed =
        RouteKeyMessage(msg, target, [this](const Message& m) { return sheet_.RouteMessage(m); });
    Sync();
    return consumed;
  });
  Sync();
}

void SheetSession::PageCreated(PageContext& page, HWND window) {
  PropertyPage* framework_page = sheet_.GetPage(page.index);
  framework_page->Create();
  page.mirror = std::make_unique<DialogMirror>(*framework_page, [this] { Sync(); });
  page.mirror->set_route([this](const Message& m) { return sheet_.RouteMessage(m); });
  page.mirror->Attach(window);
}

void SheetSession::PageShown(int index) {
  // The framework brought the first page forward before the window existed, and the tabs it
  // switches itself are already its page in front.
  if (!switching_ && index != sheet_.GetActiveIndex()) sheet_.EnterPage(index);
  Sync();
}

bool SheetSession::PageMayLeave() {
  if (switching_ || closing_) return true;
  bool may = sheet_.LeaveActivePage();
  Sync();
  return may;
}

void SheetSession::Press(int id) {
  if (id == IDOK) {
    sheet_.PressOk();
  } else if (id == IDCANCEL) {
    sheet_.PressCancel();
  } else if (id == kApplyId) {
    sheet_.PressApply();
  } else {
    sheet_.PressExtraButton();
  }
  Sync();
}

LRESULT SheetSession::SheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED && !closing_) {
    int id = LOWORD(wparam);
    if (id == IDOK || id == IDCANCEL || id == kApplyId ||
        (sheet_.HasExtraButton() && id == sheet_.extra_button_id())) {
      Press(id);
      return 0;
    }
  }
  if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE && !closing_) {
    Press(IDCANCEL);
    return 0;
  }
  LRESULT result = ::CallWindowProcW(original_proc_, window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    ClearWindowKeyRoute(window);
    window_ = nullptr;
  }
  return result;
}

void SheetSession::Sync() {
  if (window_ == nullptr || syncing_) return;
  syncing_ = true;
  for (auto& page : pages_) {
    if (page->mirror) page->mirror->Push();
  }
  if (HWND apply = ::GetDlgItem(window_, kApplyId)) {
    ::EnableWindow(apply, sheet_.IsApplyEnabled() ? TRUE : FALSE);
  }
  if (sheet_.GetWindowText() != shown_title_) {
    shown_title_ = sheet_.GetWindowText();
    ::SetWindowTextW(window_, os::GbkToWide(shown_title_).c_str());
  }
  if (!closing_ && !sheet_.IsEnded()) {
    HWND current = reinterpret_cast<HWND>(::SendMessageW(window_, PSM_GETCURRENTPAGEHWND, 0, 0));
    int shown = static_cast<int>(::SendMessageW(window_, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(current), 0));
    int active = sheet_.GetActiveIndex();
    if (shown != active && active >= 0 && active < sheet_.GetPageCount()) {
      switching_ = true;
      ::SendMessageW(window_, PSM_SETCURSEL, static_cast<WPARAM>(active), 0);
      switching_ = false;
    }
  }
  if (sheet_.IsEnded() && !closing_) {
    // The framework has applied or cancelled; the system's sheet now only closes, its own
    // page notifications answered without asking the pages again.
    closing_ = true;
    int button = sheet_.result() == kIdOk ? IDOK : IDCANCEL;
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  }
  syncing_ = false;
}

}  // namespace

int RunPropertySheet(PropertySheet& sheet, HWND owner) {
  // Nothing to show (the sheet found no settings it can edit and has said so): the sheet
  // ends as cancelled without a window.
  if (sheet.GetPageCount() == 0) {
    sheet.PressCancel();
    return sheet.result();
  }
  static bool controls_ready = [] {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    return ::InitCommonControlsEx(&init) != FALSE;
  }();
  (void)controls_ready;
  SheetSession session(sheet);
  return session.Run(owner);
}

HWND CurrentSheetWindow() {
  return SheetSession::running.empty() ? nullptr : SheetSession::running.back()->window();
}

}  // namespace ui::win32
