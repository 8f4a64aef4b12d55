/*
 * Builds the dialog registry on first use and answers lookups into it; the row helpers below build
 * single controls for the per-dialog tables. Registry() calls every Make*Dialog function once and
 * keys each result by its own id. FindDialogTemplate and AllDialogTemplates hand out pointers into
 * that one const map, which is never changed after it is built, so the pointers stay valid for the
 * rest of the program. Each helper fixes a kind and a height, and some add style bits.
 */
#include "res/dialog_template.h"

#include <algorithm>
#include <map>

namespace res {

// Each table lives in its own file; they register here.
DialogTemplate MakeTargetDialog();
DialogTemplate MakeCompilerDialog();
DialogTemplate MakeAssemblerDialog();
DialogTemplate MakeLinkerDialog();
DialogTemplate MakeOutputDialog();
DialogTemplate MakeListingDialog();
DialogTemplate MakeDebugDialog();
DialogTemplate MakeUserDialog();
DialogTemplate MakeFileConfigDialog();
DialogTemplate MakeDeviceDialog();
DialogTemplate MakePathListDialog();

namespace {

// The lambda runs once, on the first call, and the map is const afterwards.
const std::map<int, DialogTemplate>& Registry() {
  static const std::map<int, DialogTemplate> registry = [] {
    std::map<int, DialogTemplate> map;
    for (auto make : {MakeTargetDialog, MakeCompilerDialog, MakeAssemblerDialog,
                      MakeLinkerDialog, MakeOutputDialog, MakeListingDialog, MakeDebugDialog,
                      MakeUserDialog, MakeFileConfigDialog, MakeDeviceDialog,
                      MakePathListDialog}) {
      DialogTemplate dialog = make();
      // The id is copied out before the move so that the key never depends on reading a dialog
      // that the same call moves from.
      int id = dialog.id;
      // std::map::emplace keeps the first table for an id, so a later table with a repeated id is
      // silently dropped.
      map.emplace(id, std::move(dialog));
    }
    return map;
  }();
  return registry;
}

// A null text becomes an empty string, because assigning a null char pointer to std::string is
// undefined.
ControlTemplate Make(ControlKind kind, int id, const char* text, Rect rect, uint32_t style) {
  ControlTemplate control;
  control.id = id;
  control.kind = kind;
  control.text = text ? text : "";
  control.rect = rect;
  control.style = style;
  return control;
}

}  // namespace

// The search is linear and returns the first hit. Every label and frame carries kStaticId, so
// Find(kStaticId) returns only the first of them.
const ControlTemplate* DialogTemplate::Find(int control_id) const {
  auto it = std::find_if(controls.begin(), controls.end(),
                         [&](const ControlTemplate& c) { return c.id == control_id; });
  return it == controls.end() ? nullptr : &*it;
}

const DialogTemplate* FindDialogTemplate(int id) {
  const auto& registry = Registry();
  auto it = registry.find(id);
  return it == registry.end() ? nullptr : &it->second;
}

// The map iterates in key order, which gives the ascending id order promised in the header.
std::vector<const DialogTemplate*> AllDialogTemplates() {
  std::vector<const DialogTemplate*> all;
  for (const auto& [id, dialog] : Registry()) all.push_back(&dialog);
  return all;
}

// Text rows sit 2 units below y and are 8 units high. A label at the same y as a 12-unit edit
// therefore spans y+2..y+10 beside the edit's y..y+12.
ControlTemplate Label(const char* text, int x, int y, int width, uint32_t style) {
  return Make(ControlKind::kStatic, kStaticId, text, {x, y + 2, width, 8}, style);
}

// This is the same row as Label, but it carries an id so that code can address the text.
ControlTemplate Text(int id, const char* text, int x, int y, int width, uint32_t style) {
  return Make(ControlKind::kStatic, id, text, {x, y + 2, width, 8}, style);
}

ControlTemplate Group(const char* text, int x, int y, int width, int height) {
  return Make(ControlKind::kGroupBox, kStaticId, text, {x, y, width, height}, 0);
}

ControlTemplate Edit(int id, int x, int y, int width, uint32_t style) {
  return Make(ControlKind::kEdit, id, "", {x, y, width, 12}, style);
}

ControlTemplate MultiLineEdit(int id, int x, int y, int width, int height, uint32_t style) {
  // kMultiLine is always added, whatever style the caller passes.
  return Make(ControlKind::kEdit, id, "", {x, y, width, height}, style | kMultiLine);
}

ControlTemplate Button(int id, const char* text, int x, int y, int width, uint32_t style) {
  return Make(ControlKind::kButton, id, text, {x, y, width, 14}, style);
}

ControlTemplate Check(int id, const char* text, int x, int y, int width, uint32_t style) {
  // kAuto is added so that the box toggles on a click. Radio does the same.
  return Make(ControlKind::kCheckBox, id, text, {x, y, width, 10}, style | kAuto);
}

ControlTemplate Radio(int id, const char* text, int x, int y, int width, uint32_t style) {
  return Make(ControlKind::kRadio, id, text, {x, y, width, 10}, style | kAuto);
}

ControlTemplate DropList(int id, int x, int y, int width, std::vector<std::string> items,
                         uint32_t style) {
  // The 80-unit height is the same for every combo. kDropDownList makes the box a pure drop-down
  // list, and the items are moved in.
  ControlTemplate control =
      Make(ControlKind::kComboBox, id, "", {x, y, width, 80}, style | kDropDownList);
  control.items = std::move(items);
  return control;
}

ControlTemplate Combo(int id, int x, int y, int width, std::vector<std::string> items,
                      uint32_t style) {
  // Without kDropDownList this is the editable drop-down combo.
  ControlTemplate control = Make(ControlKind::kComboBox, id, "", {x, y, width, 80}, style);
  control.items = std::move(items);
  return control;
}

ControlTemplate List(int id, int x, int y, int width, int height, uint32_t style) {
  return Make(ControlKind::kListBox, id, "", {x, y, width, height}, style);
}

}  // namespace res
