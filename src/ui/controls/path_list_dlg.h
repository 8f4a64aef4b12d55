// The dialog that edits a list of folders or files kept as one text ("a|b|c"), with the
// caption bar's four tool buttons above the list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "res/path_list_dialog.h"
#include "ui/controls/list_box_ex.h"
#include "ui/framework/dialog.h"

namespace ui {

using MakeRelativeFn = std::function<std::string(const std::string&)>;

// Splits at "|" when the text has one, else at ";"; a trailing separator gives a last,
// empty item; the empty text gives none.
std::vector<std::string> SplitPathList(const std::string& text);
// Joins with "|", no trailing separator.
std::string JoinPathList(const std::vector<std::string>& items);

class CListToolBar {
 public:
  enum Button { kNew = 0, kDelete = 1, kMoveUp = 2, kMoveDown = 3, kNone = 4 };
  static constexpr int kButtonWidth = 22;
  static constexpr int kButtonHeight = 20;

  explicit CListToolBar(CListBoxEx* list = nullptr) : list_(list) {}
  void SetList(CListBoxEx* list) { list_ = list; }

  static const char* ToolTip(Button button);
  // The buttons stand right-aligned in the bar, vertically centred.
  static res::Rect ButtonRect(Button button, int client_width, int client_height);

  // The mouse: a button acts when released over the button it was pressed on.
  void MouseMove(Button over);
  void Press(Button button);
  void Release(Button over);
  void Click(Button button);
  Button hot() const { return hot_; }
  bool pressed() const { return pressed_; }

 private:
  void Act(Button button);

  CListBoxEx* list_;
  Button hot_ = kNone;
  bool pressed_ = false;
};

class CPathListBox : public CListBoxEx {
 public:
  CPathListBox(MakeRelativeFn make_relative, std::string project_folder);
  void BrowseItem(int index) override;
  int file_mode = 0;  // 0 folders, 1 files

 private:
  MakeRelativeFn make_relative_;
  std::string project_folder_;
};

class CPathListDlg : public Dialog, public res::PathListDialog {
 public:
  static constexpr int kModeFolders = 1;
  // The headless backend shows the caption bar's four tool buttons and the in-place browse
  // button as controls of their own, so a user (or a script) can click them by name.
  static constexpr int kIdToolButtons[4] = {1111, 1112, 1113, 1114};
  static constexpr int kIdBrowse = 1115;

  // mode 1 edits folders, any other value files. make_relative turns a chosen path into
  // the project-relative form; project_folder is preselected in the folder browser.
  CPathListDlg(std::string title, std::string list_text, int mode, MakeRelativeFn make_relative,
               std::string project_folder = "");

  std::string GetPathList() const { return result_; }
  CPathListBox& list() { return list_; }
  CListToolBar& toolbar() { return toolbar_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateMessage(const Message& message) override;

 private:
  void RebuildResult();
  void AddHeadlessButtons();
  void ShowEditState();
  void OnListSelection();
  void OnListLosesFocus();

  CListToolBar toolbar_;
  std::string result_;
  CPathListBox list_;
  std::string title_;
  std::string list_text_;
  int mode_;
};

}  // namespace ui
