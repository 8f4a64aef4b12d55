// The state a headless control keeps in memory: what a window would show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "res/dialog_template.h"

namespace ui {

// Virtual keys of the keyboard messages the dialogs look at.
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVkF2 = 0x71;

// The id of the sheet's Apply button, as the common controls number it.
inline constexpr int kIdApplyNow = 0x3021;

// Window style bits, as the window manager numbers them.
inline constexpr uint32_t kWsCaption = 0x00C00000;
inline constexpr uint32_t kWsBorder = 0x00800000;

// Check states.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kIndeterminate = 2;

struct ListItem {
  std::string text;
  uintptr_t data = 0;
};

struct ControlState {
  int id = res::kStaticId;
  res::ControlKind kind = res::ControlKind::kStatic;
  uint32_t style = 0;
  std::string text;
  res::Rect rect;
  bool enabled = true;
  bool visible = true;
  int check = kUnchecked;
  std::vector<ListItem> items;
  int selection = -1;
  // Selected character range of an edit, [begin, end).
  int selection_begin = 0;
  int selection_end = 0;
  // A list whose item is edited in place: the edit stands over item in_place_item (-1 for
  // none) and shows the control's text with its selected range; the control in_place_button
  // (0 for none) stands at the edit's right end.
  int in_place_item = -1;
  int in_place_button = 0;

  bool IsEdit() const { return kind == res::ControlKind::kEdit; }
  bool IsList() const {
    return kind == res::ControlKind::kComboBox || kind == res::ControlKind::kListBox;
  }
  bool IsReadOnly() const { return (style & res::kReadOnly) != 0; }
};

enum class MessageKind { kKeyDown, kChar };

// A keyboard message on its way to a control. For kChar, key is the byte as the window
// receives it (0 to 255; every byte of a double-byte GBK character arrives on its own).
struct Message {
  MessageKind kind = MessageKind::kChar;
  int target_id = 0;
  int key = 0;
  bool alt = false;  // the Alt key is held (key-down messages)
};

// The control notifications a dialog reacts to.
enum class Notification {
  kClicked,      // button, check box, radio
  kChange,       // edit text changed by the user
  kSetFocus,
  kKillFocus,
  kSelChange,    // list or combo selection changed by the user
  kEditChange,   // the edit part of a drop-down combo box changed
  kDoubleClick,
};

}  // namespace ui
