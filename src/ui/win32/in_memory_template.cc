#include "ui/win32/in_memory_template.h"

#include "ui/win32/windows_api.h"

#include <cstring>
#include <string>

#include "os/win32/wide_text.h"

namespace ui::win32 {

namespace {

// The predefined window classes of dialog items, by the atoms the loader knows.
constexpr uint16_t kButtonAtom = 0x0080;
constexpr uint16_t kEditAtom = 0x0081;
constexpr uint16_t kStaticAtom = 0x0082;
constexpr uint16_t kListBoxAtom = 0x0083;
constexpr uint16_t kComboBoxAtom = 0x0085;

// The face of a Chinese Windows' dialogs; its size decides what a dialog unit is.
constexpr wchar_t kFontFace[] = L"宋体";
constexpr uint16_t kFontPoints = 9;

// Appends to a byte buffer; words and double words in the machine's order, as the
// loader reads them.
class Writer {
 public:
  void Word(uint16_t value) { Raw(&value, sizeof value); }
  void Dword(uint32_t value) { Raw(&value, sizeof value); }
  void Short(int16_t value) { Raw(&value, sizeof value); }
  void Byte(uint8_t value) { bytes_.push_back(value); }
  void Text(const std::wstring& text) {
    for (wchar_t c : text) Word(static_cast<uint16_t>(c));
    Word(0);
  }
  void AlignDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  size_t size() const { return bytes_.size(); }
  void PatchWord(size_t at, uint16_t value) { std::memcpy(&bytes_[at], &value, sizeof value); }
  std::vector<uint32_t> Finish() const {
    std::vector<uint32_t> out((bytes_.size() + 3) / 4);
    std::memcpy(out.data(), bytes_.data(), bytes_.size());
    return out;
  }

 private:
  void Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  std::vector<uint8_t> bytes_;
};

uint32_t DialogStyle(TemplateUse use) {
  uint32_t common = DS_SETFONT | DS_3DLOOK;
  switch (use) {
    case TemplateUse::kPropertyPage:
      return common | WS_CHILD | WS_CAPTION | DS_CONTROL;
    case TemplateUse::kModal:
      return common | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    case TemplateUse::kChild:
      return common | WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS;
  }
  return common;
}

}  // namespace

ControlClass ClassOf(const res::ControlTemplate& control) {
  uint32_t s = control.style;
  uint32_t style = WS_CHILD;
  if (!(s & res::kHidden)) style |= WS_VISIBLE;
  if (s & res::kDisabled) style |= WS_DISABLED;
  if (s & res::kGroup) style |= WS_GROUP;
  bool automatic = (s & res::kAuto) != 0;
  switch (control.kind) {
    case res::ControlKind::kStatic:
      return {kStaticAtom, style | SS_LEFT | SS_NOPREFIX, 0};
    case res::ControlKind::kGroupBox:
      return {kButtonAtom, style | BS_GROUPBOX, 0};
    case res::ControlKind::kEdit:
      style |= WS_TABSTOP;
      // A multi-line field wraps its lines; a single line scrolls sideways.
      style |= (s & res::kMultiLine) ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN
                                     : ES_AUTOHSCROLL;
      if (s & res::kReadOnly) style |= ES_READONLY;
      if (s & res::kVScroll) style |= WS_VSCROLL;
      return {kEditAtom, style, WS_EX_CLIENTEDGE};
    case res::ControlKind::kButton:
      return {kButtonAtom,
              style | WS_TABSTOP | BS_NOTIFY |
                  ((s & res::kDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
              0};
    case res::ControlKind::kOwnerDrawButton:
      return {kButtonAtom, style | BS_OWNERDRAW | BS_NOTIFY, 0};
    case res::ControlKind::kCheckBox: {
      uint32_t kind = (s & res::kThreeState) ? (automatic ? BS_AUTO3STATE : BS_3STATE)
                                             : (automatic ? BS_AUTOCHECKBOX : BS_CHECKBOX);
      return {kButtonAtom, style | WS_TABSTOP | BS_NOTIFY | kind, 0};
    }
    case res::ControlKind::kRadio:
      // Within a group only the first radio is a tab stop; the arrows move between them.
      return {kButtonAtom,
              style | BS_NOTIFY | ((s & res::kGroup) ? WS_TABSTOP : 0u) |
                  (automatic ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON),
              0};
    case res::ControlKind::kComboBox:
      // The framework keeps the items in order (sorted ones too); the window shows them as
      // they are handed over.
      return {kComboBoxAtom,
              style | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL |
                  ((s & res::kDropDownList) ? CBS_DROPDOWNLIST : CBS_DROPDOWN),
              0};
    case res::ControlKind::kListBox:
      return {kListBoxAtom, style | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
              WS_EX_CLIENTEDGE};
  }
  return {kStaticAtom, style, 0};
}

std::vector<uint32_t> BuildDialogTemplate(const res::DialogTemplate& dialog, TemplateUse use) {
  Writer w;
  w.Word(1);       // version
  w.Word(0xFFFF);  // the extended form
  w.Dword(0);      // help id
  w.Dword(use == TemplateUse::kChild ? WS_EX_CONTROLPARENT : 0);
  w.Dword(DialogStyle(use));
  w.Word(static_cast<uint16_t>(dialog.controls.size()));
  w.Short(0);
  w.Short(0);
  w.Short(static_cast<int16_t>(dialog.width));
  w.Short(static_cast<int16_t>(dialog.height));
  w.Word(0);  // no menu
  w.Word(0);  // the dialog class
  w.Text(os::GbkToWide(dialog.caption));
  w.Word(kFontPoints);
  w.Word(FW_NORMAL);
  w.Byte(0);  // not italic
  w.Byte(DEFAULT_CHARSET);
  w.Text(kFontFace);
  for (const res::ControlTemplate& control : dialog.controls) {
    w.AlignDword();
    ControlClass cls = ClassOf(control);
    w.Dword(0);  // help id
    w.Dword(cls.ex_style);
    w.Dword(cls.style);
    w.Short(static_cast<int16_t>(control.rect.x));
    w.Short(static_cast<int16_t>(control.rect.y));
    w.Short(static_cast<int16_t>(control.rect.width));
    w.Short(static_cast<int16_t>(control.rect.height));
    w.Dword(static_cast<uint32_t>(control.id));  // labels keep -1, as the resource compiler writes it
    w.Word(0xFFFF);
    w.Word(cls.atom);
    // Lists take their items from the framework once the window exists, not from here.
    bool list = control.kind == res::ControlKind::kComboBox ||
                control.kind == res::ControlKind::kListBox;
    w.Text(list ? std::wstring() : os::GbkToWide(control.text));
    w.Word(0);  // no creation data
  }
  return w.Finish();
}

}  // namespace ui::win32
