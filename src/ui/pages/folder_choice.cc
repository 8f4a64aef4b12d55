#include "ui/pages/folder_choice.h"

#include "os/file_system.h"
#include "os/paths.h"
#include "project/project_session.h"
#include "ui/controls/folder_browser.h"
#include "ui/controls/path_list_dlg.h"
#include "ui/framework/ui_services.h"

std::optional<std::string> ChooseProjectFolder(ProjectSession& engine, const std::string& current) {
  std::string start = current;
  if (!current.empty() && current[0] == '.') {
    start = engine.project_folder + "\\" + (current.size() > 2 ? current.substr(2) : "");
  }
  if (!engine.fs->IsFolder(start)) start = engine.project_folder;

  ui::CFolderBrowser browser("请选择目录:");
  if (browser.Browse(start, 0, ui::CFolderBrowser::kStatusText) == 0) return std::nullopt;
  std::string path = browser.GetPath();
  // A virtual item (a control-panel entry, say) has a name but no place on disk; taking it
  // would send the output to "\" on the current drive.
  if (path.empty()) return std::nullopt;
  if (os::LastSeparator(path) != path.size() - 1) path += '\\';
  return engine.MakeRelativePath(path);
}

std::optional<std::string> EditIncludeFolders(ProjectSession& engine, const std::string& current) {
  ui::CPathListDlg dialog(
      "包含文件路径", current, ui::CPathListDlg::kModeFolders,
      [&engine](const std::string& path) { return engine.MakeRelativePath(path); },
      engine.project_folder);
  if (dialog.DoModal() != ui::kIdOk) return std::nullopt;
  return dialog.GetPathList();
}
