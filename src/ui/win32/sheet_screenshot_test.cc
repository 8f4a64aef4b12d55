// Opens the project's and a file's settings sheet as real windows (under wine on a virtual
// display in the build), brings every page to the front as a user would, and captures each
// one with BitBlt: the PNGs land in the folder named on the command line, and each capture
// must show its page's controls drawn. Along the way it types into a field and presses the
// sheet's buttons, checking that the framework's pages saw what the windows did.
#include "ui/win32/windows_api.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/devicedb/device_browser.h"
#include "host/devicedb/device_catalog.h"
#include "os/encoding.h"
#include "os/win32/wide_text.h"
#include "testing/engine_test_support.h"
#include "testing/png_writer.h"
#include "ui/controls/path_list_dlg.h"
#include "res/compiler_dialog.h"
#include "res/user_dialog.h"
#include "ui/device/device_db.h"
#include "ui/sheet/pravex_dlg.h"
#include "ui/win32/desktop_ui_services.h"
#include "ui/win32/sheet_window.h"

namespace {

std::vector<std::string> g_failures;
int g_checks = 0;

void Expect(bool condition, const std::string& what) {
  ++g_checks;
  if (!condition) {
    g_failures.push_back(what);
    std::fprintf(stderr, "FAILED: %s\n", os::GbkToUtf8(what).c_str());
  }
}

// Real windows, but a message box is noted and answered as nobody at the screen would.
class ScreenshotServices : public ui::win32::DesktopUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, ui::MessageButtons buttons,
                 ui::MessageIcon) override {
    std::fprintf(stderr, "message box: %s\n", os::GbkToUtf8(caption + ": " + text).c_str());
    messages.push_back(text);
    return ui::DefaultAnswer(buttons);
  }
  std::vector<std::string> messages;
  // The system's chooser waits for a person; the test's answers at once.
  std::optional<ui::FolderChoice> BrowseForFolder(const std::string&, const std::string&) override {
    return ui::FolderChoice{"Z:\\w\\lib2", "lib2"};
  }
};

ScreenshotServices* g_services = nullptr;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

// What the screen shows where the window stands. PrintWindow draws nothing under wine, so
// the capture copies from the screen, with the window brought to the top first.
Picture CaptureWindow(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  Picture picture;
  picture.width = r.right - r.left;
  picture.height = r.bottom - r.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, picture.width, picture.height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, picture.width, picture.height, screen, r.left, r.top, SRCCOPY);
  ::SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint8_t> bgra(static_cast<size_t>(picture.width) * picture.height * 4);
  ::GetDIBits(memory, bitmap, 0, picture.height, bgra.data(), &info, DIB_RGB_COLORS);
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (size_t i = 0, n = static_cast<size_t>(picture.width) * picture.height; i < n; ++i) {
    picture.rgb[i * 3] = bgra[i * 4 + 2];
    picture.rgb[i * 3 + 1] = bgra[i * 4 + 1];
    picture.rgb[i * 3 + 2] = bgra[i * 4];
  }
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return picture;
}

// The colours inside a rectangle of the picture (window coordinates), up to a few.
size_t ColoursIn(const Picture& picture, RECT r, size_t enough) {
  std::set<uint32_t> colours;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, picture.height); ++y) {
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, picture.width); ++x) {
      colours.insert(picture.At(x, y));
      if (colours.size() >= enough) return colours.size();
    }
  }
  return colours.size();
}

// A child window's rectangle in the coordinates of the top-level window's capture.
RECT RectIn(HWND child, HWND top) {
  RECT r{}, origin{};
  ::GetWindowRect(child, &r);
  ::GetWindowRect(top, &origin);
  ::OffsetRect(&r, -origin.left, -origin.top);
  return r;
}

std::string ClassName(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return os::WideToGbk(name);
}

std::string WindowText(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return os::WideToGbk(text);
}

// The page in front must show the controls it has: the page area is no plain surface, and
// every visible control that has something to draw differs from a blank rectangle.
int CheckControlsDrawn(const Picture& picture, HWND sheet, HWND parent, const std::string& name) {
  int drawn = 0;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    std::string type = ClassName(child);
    // A window placed inside the page (a host library's browser) brings its own controls.
    if (type == "#32770") {
      drawn += CheckControlsDrawn(picture, sheet, child, name);
      continue;
    }
    if (type == "Static" && WindowText(child).empty()) continue;
    ++drawn;
    Expect(ColoursIn(picture, RectIn(child, sheet), 2) >= 2,
           name + ": control " + std::to_string(::GetDlgCtrlID(child)) + " \"" +
               WindowText(child) + "\" is not drawn");
  }
  return drawn;
}

void CheckDrawn(const Picture& picture, HWND sheet, HWND page, const std::string& name) {
  RECT area = RectIn(page, sheet);
  Expect(ColoursIn(picture, area, 4) >= 4, name + ": the page area is a plain surface");
  int drawn = CheckControlsDrawn(picture, sheet, page, name);
  Expect(drawn > 0, name + ": no control drawn");
  std::fprintf(stderr, "%s: %d controls drawn\n", os::GbkToUtf8(name).c_str(), drawn);
}

// Steps run one per timer tick inside the sheet's own message loop; one that returns false
// waits for a window to appear and runs again on the next tick. A script that does not
// finish in time cancels the sheet.
class Script {
 public:
  using Step = std::function<bool(HWND sheet)>;
  // The window the steps work on: the running sheet, unless another finder is given.
  Script() : find_(ui::win32::CurrentSheetWindow) {}
  explicit Script(std::function<HWND()> find) : find_(std::move(find)) {}
  void Add(Step step) { steps_.push_back(std::move(step)); }

  void Start() {
    current_ = this;
    timer_ = ::SetTimer(nullptr, 0, 100, Tick);
  }
  // After the window closed: every step must have run (a window that closed early leaves
  // checks that never ran).
  void Finish(const std::string& name) {
    if (current_ == this) {
      ::KillTimer(nullptr, timer_);
      current_ = nullptr;
    }
    Expect(next_ == steps_.size(), name + ": the window closed after " + std::to_string(next_) +
                                       " of " + std::to_string(steps_.size()) + " steps");
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    Script* self = current_;
    // A timer left from a script that has finished drives nothing.
    if (self == nullptr || timer != self->timer_) {
      ::KillTimer(nullptr, timer);
      return;
    }
    HWND sheet = self->find_();
    if (sheet == nullptr) return;
    if (++self->ticks_ > 600) {
      Expect(false, "the script did not finish");
      ::KillTimer(nullptr, timer);
      current_ = nullptr;
      ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return;
    }
    // One step a tick: a tick comes only when the queue is empty, so what a step posted
    // has been handled when the next one looks.
    if (self->next_ < self->steps_.size() && self->steps_[self->next_](sheet)) ++self->next_;
    if (self->next_ == self->steps_.size()) {
      ::KillTimer(nullptr, timer);
      current_ = nullptr;
    }
  }

  static Script* current_;
  std::function<HWND()> find_;
  UINT_PTR timer_ = 0;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int ticks_ = 0;
};
Script* Script::current_ = nullptr;

HWND CurrentPage(HWND sheet) {
  return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

int ShownIndex(HWND sheet) {
  return static_cast<int>(
      ::SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(CurrentPage(sheet)), 0));
}

// Brings each page to the front through the tab control, as a click would, and captures it
// once drawn.
void AddPageWalk(Script& script, ui::PropertySheet& dlg, const std::string& prefix,
                 const std::string& folder) {
  for (int i = 0; i < dlg.GetPageCount(); ++i) {
    script.Add([i](HWND sheet) {
      // Shown at least a tick before the capture, so that the display has it.
      if (!::IsWindowVisible(sheet)) return false;
      if (ShownIndex(sheet) != i) ::SendMessageW(sheet, PSM_SETCURSEL, i, 0);
      return true;
    });
    script.Add([&dlg, i, prefix, folder](HWND sheet) {
      if (ShownIndex(sheet) != i) return false;
      ::SetForegroundWindow(sheet);
      ::RedrawWindow(sheet, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
      std::string name = prefix + "-" + std::to_string(i);
      Expect(dlg.GetActiveIndex() == i, name + ": the framework's page in front is " +
                                            std::to_string(dlg.GetActiveIndex()));
      Picture picture = CaptureWindow(sheet);
      std::string path = folder + "\\" + name + ".png";
      Expect(testing_png::WritePng(path, picture.width, picture.height, picture.rgb),
             "cannot write " + path);
      ui::PropertyPage* page = dlg.GetPage(i);
      bool has_controls = !page->controls().empty() || !page->children().empty();
      if (has_controls) {
        CheckDrawn(picture, sheet, CurrentPage(sheet), name + " (" + page->tab_caption() + ")");
      } else {
        std::fprintf(stderr, "%s: no controls (%s)\n", name.c_str(),
                     os::GbkToUtf8(page->tab_caption()).c_str());
      }
      return true;
    });
  }
}

void PostChar(HWND window, wchar_t c) { ::PostMessageW(window, WM_CHAR, c, 1); }

// The project: "demo" with a Debug configuration filled with every section.
struct Project {
  Project() {
    t.Initialize();
    configuration = t.AddActiveConfiguration();
  }
  TestEngine t;
  XmlNode* configuration = nullptr;
};

void ProjectSheet(const std::string& folder) {
  Project p;
  CPravexDlg dlg(p.t.engine, p.t.root.get(), "caption");
  Expect(dlg.GetPageCount() == 9, "the project sheet has nine pages");
  Script script;
  script.Add([&dlg](HWND sheet) {
    Expect(WindowText(sheet) == dlg.title(), "the sheet's title is " + WindowText(sheet));
    HWND defaults = ::GetDlgItem(sheet, CPravexDlg::kDefaultsButton);
    Expect(defaults != nullptr && ::IsWindowVisible(defaults) &&
               WindowText(defaults) == "默认值",
           "the defaults button is shown");
    HWND tabs = reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    Expect(TabCtrl_GetItemCount(tabs) == dlg.GetPageCount(), "one tab per page");
    // Enter and Esc close the sheet from nowhere, the tabs included: only its buttons do.
    ::SetFocus(tabs);
    ::PostMessageW(tabs, WM_KEYDOWN, VK_ESCAPE, 1);
    ::PostMessageW(tabs, WM_KEYDOWN, VK_RETURN, 1);
    return true;
  });
  script.Add([&dlg](HWND sheet) {
    Expect(::IsWindowVisible(sheet) && !dlg.IsEnded(), "Esc and Enter on the tabs leave the sheet open");
    return true;
  });
  AddPageWalk(script, dlg, "project", folder);
  // A Chinese character reaches the page's filter as its two GBK bytes and passes; the
  // user page refuses ">" in a command. "举" is U+4E3E: taken for a single unit it would end
  // in the byte of ">".
  int user = dlg.GetPageIndex(&dlg.user_page());
  int command = res::UserDialog::kEditIds[0];
  script.Add([user](HWND sheet) {
    ::SendMessageW(sheet, PSM_SETCURSEL, user, 0);
    return true;
  });
  script.Add([command](HWND sheet) {
    HWND edit = ::GetDlgItem(CurrentPage(sheet), command);
    ::SetFocus(edit);
    for (wchar_t c : std::wstring(L"举>a")) PostChar(edit, c);
    return true;
  });
  script.Add([&dlg, command](HWND sheet) {
    HWND edit = ::GetDlgItem(CurrentPage(sheet), command);
    Expect(dlg.user_page().GetDlgItemText(command) == "举a",
           "the command reads " + dlg.user_page().GetDlgItemText(command));
    Expect(WindowText(edit) == "举a", "the command field shows " + WindowText(edit));
    return true;
  });
  // Keys pass the page's filter before the field sees them: an address field takes digits
  // and refuses a letter, and the change it reports enables Apply.
  int target = dlg.GetPageIndex(&dlg.target_page());
  int field = CTargetPage::kRegionIds[0][0];
  script.Add([target](HWND sheet) {
    ::SendMessageW(sheet, PSM_SETCURSEL, target, 0);
    return true;
  });
  script.Add([field](HWND sheet) {
    HWND edit = ::GetDlgItem(CurrentPage(sheet), field);
    ::SetFocus(edit);
    for (wchar_t c : std::wstring(L"1q2")) PostChar(edit, c);
    return true;
  });
  script.Add([&dlg, field](HWND sheet) {
    HWND edit = ::GetDlgItem(CurrentPage(sheet), field);
    Expect(WindowText(edit) == "12", "the address field shows " + WindowText(edit));
    Expect(dlg.target_page().GetDlgItemText(field) == "12",
           "the page read " + dlg.target_page().GetDlgItemText(field));
    Expect(::IsWindowEnabled(::GetDlgItem(sheet, 0x3021)) != FALSE, "Apply is enabled");
    // Apply: the field, left, writes its number in full; the page stores the region.
    ::SendMessageW(::GetDlgItem(sheet, 0x3021), BM_CLICK, 0, 0);
    return true;
  });
  script.Add([&p, field](HWND sheet) {
    HWND edit = ::GetDlgItem(CurrentPage(sheet), field);
    Expect(WindowText(edit) == "0x000c", "the left field shows " + WindowText(edit));
    const char* code = p.configuration->GetAttribute("CodeSTR");
    Expect(code != nullptr && std::string(code).rfind("0x000c,", 0) == 0,
           std::string("Apply stored the code regions ") + (code ? code : "<none>"));
    Expect(::IsWindowEnabled(::GetDlgItem(sheet, 0x3021)) == FALSE, "Apply is disabled after it");
    // The defaults button empties the regions again, in the window too.
    ::SendMessageW(::GetDlgItem(sheet, CPravexDlg::kDefaultsButton), BM_CLICK, 0, 0);
    return true;
  });
  script.Add([&dlg, field](HWND sheet) {
    HWND edit = ::GetDlgItem(CurrentPage(sheet), field);
    Expect(WindowText(edit) == dlg.target_page().GetDlgItemText(field),
           "after the defaults button the field shows " + WindowText(edit) + ", the page " +
               dlg.target_page().GetDlgItemText(field));
    // A length without its start, then OK from another tab: the target page refuses to
    // apply, says why, and comes back to the front; the sheet stays open.
    HWND length = ::GetDlgItem(CurrentPage(sheet), CTargetPage::kRegionIds[0][1]);
    ::SetFocus(length);
    PostChar(length, L'5');
    return true;
  });
  int output = dlg.GetPageIndex(&dlg.output_page());
  script.Add([output](HWND sheet) {
    ::SendMessageW(sheet, PSM_SETCURSEL, output, 0);
    return true;
  });
  script.Add([output](HWND sheet) {
    Expect(ShownIndex(sheet) == output, "the output page came to the front");
    ::SendMessageW(::GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
    return true;
  });
  script.Add([&dlg, target](HWND sheet) {
    Expect(!dlg.IsEnded() && ::IsWindowVisible(sheet), "a refused OK leaves the sheet open");
    Expect(ShownIndex(sheet) == target && dlg.GetActiveIndex() == target,
           "the refusing page is in front, tab " + std::to_string(ShownIndex(sheet)));
    Expect(!g_services->messages.empty() && g_services->messages.back() == "开始地址不能为空！",
           "the page said why it refused");
    ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  });
  script.Start();
  int result = dlg.DoModal();
  script.Finish("project sheet");
  Expect(result == ui::kIdCancel, "the project sheet ends cancelled, not " + std::to_string(result));
}

void FileSheet(const std::string& folder) {
  Project p;
  XmlNode* file = AddChild(p.t.files, "File", {{"RelativePath", "src\\main.c"}, {"FileType", "1"}});
  CPravexDlg dlg(p.t.engine, file, "caption");
  Expect(dlg.GetPageCount() == 2, "the C file's sheet has two pages");
  Script script;
  AddPageWalk(script, dlg, "file", folder);
  // The include button on the C/C++ page opens the path list over the sheet; what it
  // returns lands in the page's field. Posted, so that the step is over before the nested
  // dialog's loop runs the next ones.
  constexpr int kInclude = res::CompilerDialog::kInclude;
  script.Add([](HWND sheet) {
    ::PostMessageW(::GetDlgItem(CurrentPage(sheet), res::CompilerDialog::kIncludeButton), BM_CLICK, 0, 0);
    return true;
  });
  auto path_list = [] { return ::FindWindowW(L"#32770", L"包含文件路径"); };
  script.Add([path_list](HWND) {
    HWND dialog = path_list();
    if (dialog == nullptr) return false;
    Expect(!::IsWindowEnabled(ui::win32::CurrentSheetWindow()), "the sheet waits for the path list");
    ::SendMessageW(::GetDlgItem(dialog, ui::CPathListDlg::kIdToolButtons[ui::CListToolBar::kNew]), BM_CLICK, 0, 0);
    return true;
  });
  script.Add([path_list](HWND) {
    HWND list = ::GetDlgItem(path_list(), ui::CPathListDlg::kIdList);
    HWND edit = ::FindWindowExW(list, nullptr, L"Edit", nullptr);
    if (edit == nullptr || !::IsWindowVisible(edit)) return false;
    for (wchar_t c : std::wstring(L"inc2")) PostChar(edit, c);
    ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(::GetDlgItem(path_list(), IDOK), BM_CLICK, 0, 0);
    return true;
  });
  script.Add([&dlg, path_list, kInclude](HWND sheet) {
    if (path_list() != nullptr) return false;
    HWND field = ::GetDlgItem(CurrentPage(sheet), kInclude);
    Expect(WindowText(field) == "inc2", "the include field shows " + WindowText(field));
    Expect(dlg.c_param_page().GetDlgItemText(kInclude) == "inc2",
           "the page holds " + dlg.c_param_page().GetDlgItemText(kInclude));
    ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
  });
  script.Start();
  int result = dlg.DoModal();
  script.Finish("file sheet");
  Expect(result == ui::kIdOk, "the file sheet ends with OK, not " + std::to_string(result));
  Expect(std::string(file->FindChild("SDCC_CParam")->GetAttribute("Inc")) == "inc2",
         "OK stored the include folders");
}

// A page that holds the device database's browser as the device page does, with the
// stand-in library's own browser class, so that the window inside the page is tested
// whether or not the library is built for this system.
class BrowserPage : public ui::PropertyPage {
 public:
  explicit BrowserPage(const tarvic::Catalog& catalog)
      : PropertyPage(CDevicePage::kTemplateId), browser_(catalog, "Atmel", "AT89C52") {}
  ~BrowserPage() override { DetachChild(&browser_); }
  bool OnInitDialog() override {
    PropertyPage::OnInitDialog();
    browser_.Create();
    browser_.ModifyWindowStyle(ui::kWsCaption, ui::kWsBorder);
    AttachChild(&browser_);
    browser_.MoveWindow({0, 0, 387, 215});
    browser_.ShowWindow(true);
    return true;
  }
  tarvic::DeviceBrowser& browser() { return browser_; }

 private:
  tarvic::DeviceBrowser browser_;
};

HWND FindDescendant(HWND parent, int id) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) == id) return child;
    if (HWND inner = FindDescendant(child, id)) return inner;
  }
  return nullptr;
}

void BrowserSheet(const std::string& folder) {
  tarvic::Catalog catalog = tarvic::ParseCatalog(
      "Atmel | AT89C51 | CPU=IRAM(0-0x7F) CLOCK(24000000)\n"
      "Atmel | AT89C52 | CPU=IRAM(0-0xFF) CLOCK(24000000)\n"
      "Philips | P89C58 | CPU=IRAM(0-0xFF) CLOCK(33000000)\n"
      "Philips | P89V51RD2 | CPU=IRAM(0-0xFF) CLOCK(40000000)\n"
      "Philips | P87C552 | CPU=IRAM(0-0xFF) CLOCK(16000000)\n",
      "test.dat");
  Expect(catalog.error.empty(), "the catalog reads: " + catalog.error);
  BrowserPage page(catalog);
  ui::PropertySheet sheet("器件");
  sheet.AddPage(&page);
  tarvic::DeviceBrowser& browser = page.browser();
  Script script;
  AddPageWalk(script, sheet, "browser", folder);
  // A click on the second vendor in the real list reaches the browser's own handler, whose
  // device list the window then shows.
  script.Add([&browser](HWND sheet_window) {
    HWND vendors = FindDescendant(sheet_window, tarvic::DeviceBrowser::kVendors);
    Expect(vendors != nullptr && ::SendMessageW(vendors, LB_GETCOUNT, 0, 0) == 2,
           "the vendor list shows both vendors");
    RECT item{};
    ::SendMessageW(vendors, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    LPARAM at = MAKELPARAM(item.left + 4, item.top + 2);
    ::PostMessageW(vendors, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(vendors, WM_LBUTTONUP, 0, at);
    (void)browser;
    return true;
  });
  script.Add([&browser](HWND sheet_window) {
    HWND devices = FindDescendant(sheet_window, tarvic::DeviceBrowser::kDevices);
    if (browser.GetCurSel(tarvic::DeviceBrowser::kVendors) != 1) return false;
    Expect(browser.GetCount(tarvic::DeviceBrowser::kDevices) == 3, "the browser lists Philips' parts");
    Expect(::SendMessageW(devices, LB_GETCOUNT, 0, 0) == 3, "the device list shows them");
    // Typing in the browser's search field goes through the sheet's key route and the
    // field's change notification to the browser.
    HWND search = FindDescendant(sheet_window, tarvic::DeviceBrowser::kSearch);
    ::SetFocus(search);
    for (wchar_t c : std::wstring(L"v51")) PostChar(search, c);
    return true;
  });
  script.Add([&browser, &sheet](HWND sheet_window) {
    HWND devices = FindDescendant(sheet_window, tarvic::DeviceBrowser::kDevices);
    if (browser.GetDlgItemText(tarvic::DeviceBrowser::kSearch) != "v51") return false;
    Expect(::SendMessageW(devices, LB_GETCOUNT, 0, 0) == 1 &&
               browser.GetItemText(tarvic::DeviceBrowser::kDevices, 0) == "P89V51RD2",
           "the search narrows the device list");
    Expect(sheet.GetFocusId() == tarvic::DeviceBrowser::kSearch,
           "the page knows the browser's field has the focus");
    ::PostMessageW(sheet_window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
  });
  script.Start();
  Expect(sheet.DoModal() == ui::kIdOk, "the browser's sheet ends with OK");
  script.Finish("browser sheet");
}

// The path list dialog: its tool bar's New button opens an edit over a new item, typing
// goes into it, its browse button fills it without closing it, Return keeps it.
void PathListDialog(const std::string& folder) {
  using ui::CPathListDlg;
  CPathListDlg dlg("包含路径", "inc|..\\lib", CPathListDlg::kModeFolders,
                   [](const std::string& path) { return path; });
  Script script([] { return ::FindWindowW(L"#32770", L"包含路径"); });
  auto list_window = [](HWND window) { return ::GetDlgItem(window, CPathListDlg::kIdList); };
  auto in_place = [&](HWND window) { return ::FindWindowExW(list_window(window), nullptr, L"Edit", nullptr); };
  // The dialog is found as soon as it exists; it is captured once shown and a tick later,
  // when the display has it.
  script.Add([&](HWND window) {
    if (!::IsWindowVisible(window)) return false;
    ::SetForegroundWindow(window);
    return true;
  });
  script.Add([&](HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Picture picture = CaptureWindow(window);
    testing_png::WritePng(folder + "\\pathlist-0.png", picture.width, picture.height, picture.rgb);
    CheckDrawn(picture, window, window, "pathlist-0");
    Expect(::SendMessageW(list_window(window), LB_GETCOUNT, 0, 0) == 2, "the list shows both folders");
    ::SendMessageW(::GetDlgItem(window, CPathListDlg::kIdToolButtons[ui::CListToolBar::kNew]), BM_CLICK, 0, 0);
    return true;
  });
  script.Add([&](HWND window) {
    HWND edit = in_place(window);
    if (edit == nullptr || !::IsWindowVisible(edit)) return false;
    Expect(::GetFocus() == edit, "the opened edit has the keys");
    for (wchar_t c : std::wstring(L"src")) PostChar(edit, c);
    return true;
  });
  script.Add([&](HWND window) {
    HWND edit = in_place(window);
    Expect(dlg.list().edit().text() == "src", "the list's edit holds " + dlg.list().edit().text());
    Expect(WindowText(edit) == "src", "the in-place edit shows " + WindowText(edit));
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Picture picture = CaptureWindow(window);
    testing_png::WritePng(folder + "\\pathlist-1.png", picture.width, picture.height, picture.rgb);
    Expect(ColoursIn(picture, RectIn(edit, window), 2) >= 2, "the in-place edit is drawn");
    HWND browse = ::GetDlgItem(window, CPathListDlg::kIdBrowse);
    Expect(browse != nullptr && ::IsWindowVisible(browse), "the browse button stands beside the edit");
    ::SendMessageW(browse, BM_CLICK, 0, 0);
    return true;
  });
  script.Add([&](HWND window) {
    HWND edit = in_place(window);
    Expect(dlg.list().IsEditing() && ::IsWindowVisible(edit),
           "the edit stays open while its browse button is used");
    Expect(WindowText(edit) == "Z:\\w\\lib2", "the chosen folder is in the edit: " + WindowText(edit));
    ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    return true;
  });
  script.Add([&](HWND window) {
    if (dlg.list().IsEditing()) return false;
    HWND list = list_window(window);
    Expect(!::IsWindowVisible(in_place(window)), "Return closes the edit");
    Expect(::SendMessageW(list, LB_GETCOUNT, 0, 0) == 3, "the list shows the new folder");
    ::SendMessageW(::GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    return true;
  });
  script.Start();
  Expect(dlg.DoModal() == ui::kIdOk, "the path list ends with OK");
  script.Finish("path list");
  Expect(dlg.GetPathList() == "inc|..\\lib|Z:\\w\\lib2", "the path list is " + dlg.GetPathList());
}

// The system's choosers open with what the plug-in asks for; a timer plays the user who
// looks at the window and cancels it.
std::vector<std::string> g_chooser_titles;

BOOL CALLBACK CancelChooser(HWND window, LPARAM) {
  wchar_t type[16] = {};
  ::GetClassNameW(window, type, 16);
  if (::IsWindowVisible(window) && std::wstring(type) == L"#32770") {
    g_chooser_titles.push_back(WindowText(window));
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  return TRUE;
}

void CALLBACK CancelChooserTick(HWND, UINT, UINT_PTR timer, DWORD) {
  size_t before = g_chooser_titles.size();
  ::EnumThreadWindows(::GetCurrentThreadId(), CancelChooser, 0);
  if (g_chooser_titles.size() > before) ::KillTimer(nullptr, timer);
}

void Choosers() {
  ui::win32::DesktopUiServices desktop;
  ui::OpenFileRequest request;
  request.title = "选择用户程序";
  request.filter = "程序 (*.exe)|*.exe|所有文件 (*.*)|*.*||";
  request.allow_multiple = true;
  ::SetTimer(nullptr, 0, 300, CancelChooserTick);
  Expect(!desktop.OpenFiles(request).has_value(), "a cancelled file chooser chooses nothing");
  Expect(g_chooser_titles.size() == 1 && g_chooser_titles[0] == "选择用户程序",
         "the file chooser opened with its title");
  ::SetTimer(nullptr, 0, 300, CancelChooserTick);
  Expect(!desktop.BrowseForFolder("请选择目录:", "Z:\\tmp").has_value(),
         "a cancelled folder browser chooses nothing");
  Expect(g_chooser_titles.size() == 2, "the folder browser opened");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sheet_screenshot_test FOLDER [HOST_FOLDER]\n");
    return 2;
  }
  std::string folder = argv[1];
  // The device page loads the device database from beside the host's program.
  if (argc > 2) SetHostProgramFolderForTesting(argv[2]);
  // A sheet without pages (a project whose tool chain is not this one) shows nothing.
  ui::PropertySheet empty("空");
  Expect(empty.DoModal() == ui::kIdCancel, "a sheet without pages ends cancelled");
  ScreenshotServices services;
  g_services = &services;
  ui::ScopedUiServices scope(services);
  ProjectSheet(folder);
  FileSheet(folder);
  BrowserSheet(folder);
  PathListDialog(folder);
  Choosers();
  std::printf("%d passed, %zu failed\n", g_checks - static_cast<int>(g_failures.size()),
              g_failures.size());
  return g_failures.empty() ? 0 : 1;
}
