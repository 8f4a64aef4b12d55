#include "ui/controls/path_list_dlg.h"

#include "ui/controls/folder_browser.h"
#include "ui/framework/control.h"
#include "ui/framework/ui_services.h"

namespace ui {

std::vector<std::string> SplitPathList(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  char separator = text.find('|') != std::string::npos ? '|' : ';';
  size_t start = 0;
  for (size_t pos; (pos = text.find(separator, start)) != std::string::npos; start = pos + 1) {
    items.push_back(text.substr(start, pos - start));
  }
  items.push_back(text.substr(start));
  return items;
}

std::string JoinPathList(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) text += '|';
    text += items[i];
  }
  return text;
}

const char* CListToolBar::ToolTip(Button button) {
  static const char* const kTips[] = {"New", "Delete", "Move Up", "Move Down"};
  return button >= kNew && button < kNone ? kTips[button] : "";
}

res::Rect CListToolBar::ButtonRect(Button button, int client_width, int client_height) {
  int left = client_width - 4 * kButtonWidth + button * kButtonWidth;
  return {left, (client_height - kButtonHeight) / 2, kButtonWidth, kButtonHeight};
}

void CListToolBar::MouseMove(Button over) {
  if (!pressed_) hot_ = over;
}

void CListToolBar::Press(Button button) {
  if (button == kNone) return;
  hot_ = button;
  pressed_ = true;
}

void CListToolBar::Release(Button over) {
  bool act = pressed_ && over == hot_;
  pressed_ = false;
  if (act) Act(over);
}

void CListToolBar::Click(Button button) {
  Press(button);
  Release(button);
}

void CListToolBar::Act(Button button) {
  if (!list_) return;
  // An open edit belongs to an item by its position; deleting or moving items under it
  // would later write its text over another item. It is ended first, as leaving it does.
  if (button != kNew && list_->IsEditing()) list_->FocusList();
  int selected = list_->GetCurSel();
  switch (button) {
    case kNew:
      list_->BeginEdit(list_->GetCount());
      break;
    case kDelete:
      if (selected >= 0) list_->DeleteString(selected);
      list_->FocusList();
      break;
    case kMoveUp:
      if (selected >= 0) list_->MoveItemUp(selected);
      break;
    case kMoveDown:
      if (selected >= 0) list_->MoveItemDown(selected);
      break;
    default:
      break;
  }
}

CPathListBox::CPathListBox(MakeRelativeFn make_relative, std::string project_folder)
    : make_relative_(std::move(make_relative)), project_folder_(std::move(project_folder)) {}

void CPathListBox::BrowseItem(int) {
  auto relative = [this](const std::string& path) {
    return make_relative_ ? make_relative_(path) : path;
  };
  if (file_mode == 0) {
    CFolderBrowser browser("请选择文件夹路径：");
    // A virtual item has no path to put into the edit.
    if (browser.Browse(project_folder_, 0, CFolderBrowser::kStatusText) &&
        !browser.GetPath().empty()) {
      SetEditText(relative(browser.GetPath()));
    }
    return;
  }
  OpenFileRequest request;
  request.filter = "All Files (*.*)|*.*|";
  request.default_extension = ".*";
  request.allow_multiple = true;
  request.hide_read_only = true;
  request.file_must_exist = false;
  auto files = CurrentUiServices().OpenFiles(request);
  if (!files || files->empty()) return;
  SetEditText(relative(files->front()));
  for (size_t i = 1; i < files->size(); ++i) AddString(relative((*files)[i]));
}

CPathListDlg::CPathListDlg(std::string title, std::string list_text, int mode,
                           MakeRelativeFn make_relative, std::string project_folder)
    : Dialog(kTemplateId),
      list_(std::move(make_relative), std::move(project_folder)),
      title_(std::move(title)),
      list_text_(std::move(list_text)),
      mode_(mode) {}

bool CPathListDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText(title_);
  SetDlgItemText(kIdCaptionBar, title_ + ":");
  list_.SubclassDlgItem(kIdList, this);
  toolbar_.SetList(&list_);
  list_.file_mode = mode_ == kModeFolders ? 0 : 1;
  for (const std::string& item : SplitPathList(list_text_)) list_.AddString(item);
  list_.on_selection_change = [this] { RebuildResult(); };
  list_.on_kill_focus = [this] { RebuildResult(); };
  list_.on_edit_change = [this] { ShowEditState(); };
  AddHeadlessButtons();
  On(Notification::kKillFocus, kIdList, [this] { OnListLosesFocus(); });
  On(Notification::kSelChange, kIdList, [this] { OnListSelection(); });
  On(Notification::kDoubleClick, kIdList, [this] { list_.DoubleClick(GetCurSel(kIdList)); });
  // The list holds the focus first, and the result is the list as shown until the user
  // changes it, so closing at once keeps the text.
  list_.FocusList();
  RebuildResult();
  return true;
}

void CPathListDlg::RebuildResult() { result_ = JoinPathList(list_.Items()); }

void CPathListDlg::AddHeadlessButtons() {
  const res::ControlTemplate* bar = dialog_template()->Find(kIdCaptionBar);
  for (int b = CListToolBar::kNew; b < CListToolBar::kNone; ++b) {
    auto button = static_cast<CListToolBar::Button>(b);
    ControlState control;
    control.id = kIdToolButtons[b];
    control.kind = res::ControlKind::kButton;
    control.text = CListToolBar::ToolTip(button);
    // In the dialog's units like every control: right-aligned in the bar, as tall as it.
    int width = 3 * bar->rect.height;
    control.rect = {bar->rect.x + bar->rect.width - (CListToolBar::kNone - b) * width,
                    bar->rect.y, width, bar->rect.height};
    AddControl(control);
    On(Notification::kClicked, control.id, [this, button] { toolbar_.Click(button); });
  }
  ControlState browse;
  browse.id = kIdBrowse;
  browse.kind = res::ControlKind::kButton;
  browse.text = "...";
  browse.visible = false;
  AddControl(browse);
  On(Notification::kClicked, kIdBrowse, [this] { list_.ClickBrowseButton(); });
}

// While an item is edited the list shows the edit's text, and the browse button stands
// beside it.
void CPathListDlg::ShowEditState() {
  SetDlgItemText(kIdList, list_.edit().visible() ? list_.edit().text() : "");
  ShowItem(kIdBrowse, list_.button().visible());
  if (ControlState* list = GetDlgItem(kIdList)) {
    list->in_place_item = list_.edit().visible() ? list_.editing_item() : -1;
    list->in_place_button = list_.button().visible() ? kIdBrowse : 0;
    int size = static_cast<int>(list->text.size());
    list->selection_begin = list_.edit().all_selected() ? 0 : size;
    list->selection_end = size;
  }
}

void CPathListDlg::OnListSelection() {
  // A click on an item takes the focus from an open edit first, which ends it.
  if (list_.IsEditing()) list_.FocusList();
  list_.ButtonDown(GetCurSel(kIdList));
}

void CPathListDlg::OnListLosesFocus() {
  // The browse button belongs to the open edit: going there keeps the edit open.
  if (GetFocus() == kIdBrowse) return;
  list_.FocusElsewhere();
}

void CPathListDlg::OnOK() {
  list_.FocusElsewhere();
  RebuildResult();
  Dialog::OnOK();
}

void CPathListDlg::OnCancel() {
  list_.FocusElsewhere();
  // Cancel takes back every change, an edit still open included: the result is the list as
  // the dialog received it.
  result_ = JoinPathList(SplitPathList(list_text_));
  Dialog::OnCancel();
}

bool CPathListDlg::PreTranslateMessage(const Message& message) {
  bool editing = list_.IsEditing();
  if (message.kind == MessageKind::kKeyDown) {
    // Return and Escape inside the open edit belong to the edit; so does Delete.
    if (editing && (message.key == kVkReturn || message.key == kVkEscape)) {
      list_.EditKey(message.key);
      return true;
    }
    if (editing && message.key == kVkDelete) {
      list_.DeleteInEdit();
      return true;
    }
    if (message.target_id == kIdList && message.key != kVkReturn && message.key != kVkEscape) {
      list_.KeyDown(message.key, message.alt);
      return true;
    }
  } else if (message.target_id == kIdList) {
    // Characters go to the open edit; a list without one has nothing to type into.
    if (editing) list_.TypeInEdit(std::string(1, static_cast<char>(message.key)));
    return true;
  }
  return Dialog::PreTranslateMessage(message);
}

}  // namespace ui
