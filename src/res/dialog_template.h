// Dialog resources as data: one table per dialog serves the headless backend, the text
// renderer and (later) the Win32 backend, which creates real windows from the same rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace res {

// The id of labels and frames that code never addresses.
inline constexpr int kStaticId = -1;

enum class ControlKind {
  kStatic,       // label or text line
  kGroupBox,     // frame with a caption around related controls
  kEdit,
  kButton,       // push button
  kCheckBox,
  kRadio,
  kComboBox,     // drop-down combo box; with kDropDownList a drop-down list
  kListBox,
  kOwnerDrawButton,
};

// Style bits. Check boxes and radios without kAuto do not change state on a click, as
// with the plain button styles of the Windows resource compiler.
enum Style : uint32_t {
  kDisabled = 1u << 0,
  kHidden = 1u << 1,
  kReadOnly = 1u << 2,
  kMultiLine = 1u << 3,
  kVScroll = 1u << 4,
  kThreeState = 1u << 5,
  kSorted = 1u << 6,
  kDropDownList = 1u << 7,
  kAuto = 1u << 8,
  kGroup = 1u << 9,  // starts a new radio group
  kDefault = 1u << 10,  // the default push button
};

// In dialog units.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ControlTemplate {
  int id = kStaticId;
  ControlKind kind = ControlKind::kStatic;
  std::string text;
  Rect rect;
  uint32_t style = 0;
  // Initial items of a combo or list box, added in this order when the dialog is created
  // (a sorted box sorts them).
  std::vector<std::string> items;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int width = 0;
  int height = 0;
  std::vector<ControlTemplate> controls;

  const ControlTemplate* Find(int control_id) const;
};

// Null for an unknown id.
const DialogTemplate* FindDialogTemplate(int id);

// Every known dialog, in ascending id order.
std::vector<const DialogTemplate*> AllDialogTemplates();

// Row helpers used by the tables; heights follow the usual dialog metrics.
ControlTemplate Label(const char* text, int x, int y, int width, uint32_t style = 0);
ControlTemplate Text(int id, const char* text, int x, int y, int width, uint32_t style = 0);
ControlTemplate Group(const char* text, int x, int y, int width, int height);
ControlTemplate Edit(int id, int x, int y, int width, uint32_t style = 0);
ControlTemplate MultiLineEdit(int id, int x, int y, int width, int height, uint32_t style = 0);
ControlTemplate Button(int id, const char* text, int x, int y, int width, uint32_t style = 0);
ControlTemplate Check(int id, const char* text, int x, int y, int width, uint32_t style = 0);
ControlTemplate Radio(int id, const char* text, int x, int y, int width, uint32_t style = 0);
ControlTemplate DropList(int id, int x, int y, int width, std::vector<std::string> items = {},
                         uint32_t style = 0);
ControlTemplate Combo(int id, int x, int y, int width, std::vector<std::string> items = {},
                      uint32_t style = 0);
ControlTemplate List(int id, int x, int y, int width, int height, uint32_t style = 0);

// Ids shared by the dialogs.
inline constexpr int kIdOkButton = 1;
inline constexpr int kIdCancelButton = 2;

}  // namespace res
