#include "ui/controls/folder_browser.h"

#include "ui/framework/ui_services.h"

namespace ui {

namespace {

// Longer texts are cut rather than overrun the fixed buffers the dialog uses.
std::string Bounded(std::string text) {
  if (text.size() >= CFolderBrowser::kBufferSize) text.resize(CFolderBrowser::kBufferSize - 1);
  return text;
}

}  // namespace

CFolderBrowser::CFolderBrowser(const char* title) : title_(Bounded(title ? title : "")) {}

int CFolderBrowser::Browse(const std::string& initial_folder, int, unsigned flags) {
  last_flags_ = flags | kEditBox | kNewDialogStyle;
  auto choice = CurrentUiServices().BrowseForFolder(title_, initial_folder);
  if (!choice) return 0;
  path_ = Bounded(choice->path);
  display_name_ = Bounded(choice->display_name);
  return path_.empty() && display_name_.empty() ? 0 : 1;
}

}  // namespace ui
