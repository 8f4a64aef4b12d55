// The UiServices of the Windows plug-in: the system's message box, beep, file and folder
// choosers, and real windows for dialogs and property sheets.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_services.h"

namespace ui::win32 {

class DesktopUiServices : public UiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                 MessageIcon icon) override;
  void Beep(MessageIcon kind) override;
  std::optional<std::vector<std::string>> OpenFiles(const OpenFileRequest& request) override;
  std::optional<FolderChoice> BrowseForFolder(const std::string& title,
                                              const std::string& initial) override;
  int RunModal(Dialog& dialog) override;
  int RunModal(PropertySheet& sheet) override;
};

// The one instance the plug-in installs as its default.
DesktopUiServices& Desktop();

// "Text|pattern|Text|pattern||" as the system's file dialog takes it: each part ended by a
// zero, the whole by a second one.
std::wstring FileDialogFilter(const std::string& gbk_filter);
// The chooser's answer: one full path, or (several files chosen) the folder and then each
// name, every part ended by a zero and the whole by a second one.
std::vector<std::string> ChosenFiles(const wchar_t* buffer);

}  // namespace ui::win32
