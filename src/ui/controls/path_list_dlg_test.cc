/*
 * Tests the path-list dialog and its list control through a headless driver and scripted UI
 * services, with no real windows. Path text is split into items when the dialog opens, and edited
 * in place, reordered and deleted through the toolbar, keys and drags. Paths chosen by browsing go
 * through the Relative callback, and the items are joined back with "|" on OK, while Cancel keeps
 * the text the dialog was opened with. The fixture builds one folder-mode dialog; the file-mode
 * and modal tests build their own, and the modal test installs the services so DoModal runs a
 * queued script.
 */
#include "ui/controls/path_list_dlg.h"

#include <gtest/gtest.h>

#include "testing/scripted_ui_services.h"
#include "testing/sheet_driver.h"

namespace ui {
namespace {

using Items = std::vector<std::string>;

// Rewrites paths under the root "Z:\p\" relative to it, keeping the root's last backslash:
// "Z:\p\src\inc" becomes "." + "\src\inc" = ".\src\inc"; any other path, "Z:\p" itself included,
// is returned unchanged.
std::string Relative(const std::string& path) {
  const std::string root = "Z:\\p\\";
  return path.rfind(root, 0) == 0 ? "." + path.substr(root.size() - 1) : path;
}

// The cases pin the splitting rule: when the text holds any "|", only "|" separates and ";" stays
// inside an item; otherwise ";" separates. A trailing separator leaves an empty last item, and
// empty text gives no items. Joining always uses "|".
TEST(PathListTest, SplitAndJoin) {
  const struct {
    const char* text;
    Items items;
  } cases[] = {
      {"a|b;c", {"a", "b;c"}}, {"a;b;", {"a", "b", ""}}, {"", {}},
      {"one", {"one"}},         {"|", {"", ""}},          {"a|b|c", {"a", "b", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPathList(c.text), c.items) << c.text;
  EXPECT_EQ(JoinPathList({"a", "b", "c"}), "a|b|c");
  EXPECT_EQ(JoinPathList({}), "");
}

class PathListDlgTest : public ::testing::Test {
 protected:
  ScriptedUiServices services;
  // The last argument is the folder the browse request starts in, which FolderBrowseIsMadeRelative
  // checks; the dialog is declared before the driver and the list reference, which depend on it.
  CPathListDlg dialog{"包含文件路径", "inc;..\\lib;x", CPathListDlg::kModeFolders, Relative,
                      "Z:\\p"};
  DialogDriver driver{dialog, &services};
  CListBoxEx& list = dialog.list();
};

TEST_F(PathListDlgTest, OpensWithTheSplitListAndClosingAtOnceKeepsTheText) {
  EXPECT_EQ(dialog.GetWindowText(), "包含文件路径");
  // The label of control 1110 is the title followed by a colon.
  EXPECT_EQ(driver.Text(1110), "包含文件路径:");
  EXPECT_EQ(list.Items(), (Items{"inc", "..\\lib", "x"}));
  driver.PressCancel();
  EXPECT_EQ(dialog.result(), kIdCancel);
  EXPECT_EQ(dialog.GetPathList(), "inc|..\\lib|x");
}

TEST_F(PathListDlgTest, InPlaceEditingCommitsCancelsAndDeletesEmptiedItems) {
  // A double click opens the in-place edit on item 1 and shows the browse button beside it.
  list.DoubleClick(1);
  ASSERT_TRUE(list.IsEditing());
  EXPECT_TRUE(list.button().visible());
  EXPECT_EQ(list.edit().text(), "..\\lib");
  // While an edit is open, neither F2, a double click nor a drag starts another.
  list.DoubleClick(0);
  list.KeyDown(kVkF2);
  EXPECT_EQ(list.editing_item(), 1);
  EXPECT_FALSE(list.BeginDrag(0));

  // The edit opens with its text selected: the first key replaces it.
  list.TypeInEdit("\b..\\lib2");
  list.EditKey(kVkReturn);
  EXPECT_FALSE(list.IsEditing());
  EXPECT_FALSE(list.edit().visible());
  EXPECT_EQ(list.Items(), (Items{"inc", "..\\lib2", "x"}));

  // Selecting item 0 is what lets F2 open the edit on it.
  list.ButtonDown(0);
  list.KeyDown(kVkF2);
  list.TypeInEdit("zz");
  list.EditKey(kVkEscape);  // cancelled: unchanged
  EXPECT_EQ(list.GetText(0), "inc");

  list.KeyDown(kVkF2);
  // The first backspace removes the whole selected "inc"; the other two fall on empty text.
  list.TypeInEdit("\b\b\b");
  list.EditKey(kVkEscape);  // emptied: deleted even when cancelled
  EXPECT_EQ(list.Items(), (Items{"..\\lib2", "x"}));

  // New followed by Escape leaves the list as it was.
  dialog.toolbar().Click(CListToolBar::kNew);
  // New appends an item after the two existing ones and opens the edit on it, index 2.
  EXPECT_EQ(list.editing_item(), 2);
  list.EditKey(kVkEscape);
  EXPECT_EQ(list.Items(), (Items{"..\\lib2", "x"}));

  // An edit still open when OK is clicked is committed, and the result follows.
  dialog.toolbar().Click(CListToolBar::kNew);
  list.TypeInEdit("new");
  driver.PressOk();
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(dialog.GetPathList(), "..\\lib2|x|new");
}

TEST_F(PathListDlgTest, ToolBarKeyboardAndDragReorder) {
  list.ButtonDown(0);
  // Moves at the ends are no-ops: item 0 cannot go up, and item 2 below cannot go down.
  list.MoveItemUp(0);  // first item: nothing
  // Alt+Down moves the selected item and the selection follows it to index 1, so the toolbar's
  // Move Up afterwards acts on that item.
  list.KeyDown(kVkDown, /*alt=*/true);
  EXPECT_EQ(list.Items(), (Items{"..\\lib", "inc", "x"}));
  EXPECT_EQ(list.GetCurSel(), 1);
  list.MoveItemDown(2);  // last item: nothing
  EXPECT_EQ(list.Items(), (Items{"..\\lib", "inc", "x"}));
  dialog.toolbar().Click(CListToolBar::kMoveUp);
  EXPECT_EQ(list.Items(), (Items{"inc", "..\\lib", "x"}));

  // A press released over another button does nothing.
  dialog.toolbar().Press(CListToolBar::kDelete);
  dialog.toolbar().Release(CListToolBar::kMoveDown);
  EXPECT_EQ(list.GetCount(), 3);

  ASSERT_TRUE(list.BeginDrag(2));
  // Dragging over index 0 shows the insert mark there; the drop clears it back to -1.
  list.DragOver(0);
  EXPECT_EQ(list.insert_position(), 0);
  list.Drop(0);
  EXPECT_EQ(list.insert_position(), -1);
  EXPECT_EQ(list.Items(), (Items{"x", "inc", "..\\lib"}));
  ASSERT_TRUE(list.BeginDrag(0));
  // A drop at index 3, past the last item, moves item 0 to the end.
  list.Drop(3);
  EXPECT_EQ(list.Items(), (Items{"inc", "..\\lib", "x"}));

  list.ButtonDown(1);
  list.KeyDown(kVkDelete);
  // Deleting with the key also clears the selection, so the toolbar's Delete finds nothing to
  // remove.
  dialog.toolbar().Click(CListToolBar::kDelete);  // the selection went with the item
  EXPECT_EQ(list.Items(), (Items{"inc", "x"}));
  list.ButtonDown(0);
  dialog.toolbar().Click(CListToolBar::kDelete);
  EXPECT_EQ(list.Items(), (Items{"x"}));

  // With reordering turned off, a drag can no longer begin.
  list.AllowReorder(false);
  EXPECT_FALSE(list.BeginDrag(0));
  EXPECT_EQ(CListToolBar::ToolTip(CListToolBar::kMoveDown), std::string("Move Down"));
  EXPECT_EQ(CListToolBar::ButtonRect(CListToolBar::kNew, 200, 24).x, 112);
}

TEST_F(PathListDlgTest, ToolBarEndsAnOpenEditBeforeDeletingOrMoving) {
  const struct {
    CListToolBar::Button button;
    Items items;
  } cases[] = {
      {CListToolBar::kDelete, {"inc", "x"}},
      {CListToolBar::kMoveUp, {"LIB", "inc", "x"}},
      {CListToolBar::kMoveDown, {"inc", "x", "LIB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CListToolBar::ToolTip(c.button));
    // Each case builds a new dialog, without a starting folder, so every case begins from the same
    // three items.
    CPathListDlg dialog("包含文件路径", "inc;..\\lib;x", CPathListDlg::kModeFolders, Relative);
    DialogDriver driver(dialog, &services);
    CListBoxEx& list = dialog.list();
    list.DoubleClick(1);
    // The first backspace clears the selected "..\lib"; the other five fall on empty text, leaving
    // "LIB".
    list.TypeInEdit("\b\b\b\b\b\bLIB");
    // The click commits "LIB" before acting on the selected item 1, so the item is deleted or
    // moved as "LIB".
    dialog.toolbar().Click(c.button);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.Items(), c.items);
  }
}

TEST_F(PathListDlgTest, KeysAndButtonsReachTheOpenEditAsAUserGivesThem) {
  // The list takes F2 and Delete; while an item is edited Delete works inside the edit.
  driver.ChooseItem(CPathListDlg::kIdList, 1);
  driver.PressKey(CPathListDlg::kIdList, kVkF2);
  ASSERT_TRUE(list.IsEditing());
  // While the edit is open, the list control's text is the edit's text.
  EXPECT_EQ(driver.Text(CPathListDlg::kIdList), "..\\lib");
  EXPECT_TRUE(driver.Visible(CPathListDlg::kIdBrowse));
  driver.PressKey(CPathListDlg::kIdList, kVkDelete);  // the selected text goes, not the item
  EXPECT_EQ(list.edit().text(), "");
  EXPECT_EQ(list.GetCount(), 3);
  // Backspace takes a whole GBK character.
  driver.TypeChars(CPathListDlg::kIdList, "库\b\b头");
  EXPECT_EQ(list.edit().text(), "头");
  driver.PressKey(CPathListDlg::kIdList, kVkReturn);
  EXPECT_FALSE(driver.Visible(CPathListDlg::kIdBrowse));
  EXPECT_EQ(list.Items(), (Items{"inc", "头", "x"}));

  driver.PressKey(CPathListDlg::kIdList, kVkUp, /*alt=*/true);
  EXPECT_EQ(list.Items(), (Items{"头", "inc", "x"}));
  // Toolbar buttons are reached by the control id that kIdToolButtons maps each button to.
  driver.Click(CPathListDlg::kIdToolButtons[CListToolBar::kMoveDown]);
  EXPECT_EQ(list.Items(), (Items{"inc", "头", "x"}));
  driver.Click(CPathListDlg::kIdToolButtons[CListToolBar::kDelete]);
  EXPECT_EQ(list.Items(), (Items{"inc", "x"}));

  // Cancel gives back the list the dialog was opened with.
  driver.PressCancel();
  EXPECT_EQ(dialog.GetPathList(), "inc|..\\lib|x");
}

TEST_F(PathListDlgTest, FolderBrowseIsMadeRelative) {
  list.DoubleClick(0);
  // The queued choice answers the next folder request, and Relative turns its path into
  // ".\src\inc".
  services.QueueFolder(FolderChoice{"Z:\\p\\src\\inc", "inc"});
  list.ClickBrowseButton();
  ASSERT_EQ(services.folder_requests().size(), 1u);
  EXPECT_EQ(services.folder_requests()[0].title, "请选择文件夹路径：");
  EXPECT_EQ(services.folder_requests()[0].initial, "Z:\\p");
  // The button's click kept the edit open; the chosen folder stands in it.
  EXPECT_TRUE(list.IsEditing());
  EXPECT_EQ(list.edit().text(), ".\\src\\inc");
  // No choice is queued this time, so the request counts as cancelled.
  list.ClickBrowseButton();  // cancelled: unchanged, the focus stays on the button
  EXPECT_EQ(list.edit().text(), ".\\src\\inc");
  EXPECT_EQ(list.focus(), CListBoxEx::Focus::kButton);
  list.FocusList();  // leaving the button ends the edit as Return would
  EXPECT_EQ(list.GetText(0), ".\\src\\inc");
}

// Mode 0 asks for files with multiple selection allowed. The first chosen file fills the open
// edit, and the rest are appended as new items. "Y:\c.lib" is outside Relative's root and stays
// absolute.
TEST(PathListFileModeTest, SeveralFilesFillTheEditAndAppendItems) {
  ScriptedUiServices services;
  CPathListDlg dialog("包含文件路径", "", 0, Relative);
  DialogDriver driver(dialog, &services);
  CListBoxEx& list = dialog.list();
  EXPECT_EQ(list.GetCount(), 0);
  dialog.toolbar().Click(CListToolBar::kNew);
  services.QueueFiles(Items{"Z:\\p\\a.lib", "Z:\\p\\b.lib", "Y:\\c.lib"});
  list.ClickBrowseButton();
  ASSERT_EQ(services.file_requests().size(), 1u);
  EXPECT_TRUE(services.file_requests()[0].allow_multiple);
  EXPECT_EQ(services.file_requests()[0].filter, "All Files (*.*)|*.*|");
  EXPECT_EQ(list.edit().text(), ".\\a.lib");
  list.EditKey(kVkReturn);
  driver.PressOk();
  EXPECT_EQ(dialog.GetPathList(), ".\\a.lib|.\\b.lib|Y:\\c.lib");
}

// The queued script drives the modal dialog: it deletes item 0 of "a|b" and then presses Return,
// which closes the dialog with OK.
TEST(PathListModalTest, PagesRunItThroughTheServices) {
  ScriptedUiServices services;
  ScopedUiServices scope(services);
  services.QueueDialog([&](Dialog& d) {
    auto& dialog = static_cast<CPathListDlg&>(d);
    dialog.list().ButtonDown(0);
    dialog.list().KeyDown(kVkDelete);
    DialogDriver(d, &services).PressKey(0, kVkReturn);
  });
  CPathListDlg dialog("包含文件路径", "a|b", 1, Relative);
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.GetPathList(), "b");
}

}  // namespace
}  // namespace ui
