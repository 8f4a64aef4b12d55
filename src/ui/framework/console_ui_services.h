// The default services on POSIX, where the plug-in runs under the pravex command: a
// message box is one line on standard error, and the terminal answers when there is one.
#pragma once

#include <cstdio>

#include "ui/framework/ui_services.h"

namespace ui {

class ConsoleUiServices : public UiServices {
 public:
  // The streams are parameters so that tests can see what is written and answer.
  ConsoleUiServices();
  ConsoleUiServices(std::FILE* in, std::FILE* out, bool interactive);

  int MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                 MessageIcon icon) override;
  void Beep(MessageIcon kind) override;
  std::optional<std::vector<std::string>> OpenFiles(const OpenFileRequest& request) override;
  std::optional<FolderChoice> BrowseForFolder(const std::string& title,
                                              const std::string& initial) override;
  // Nobody can work a window on the console: it closes as if cancelled. A sheet is first
  // listed (RenderSheet, in UTF-8) on the listing stream, so its values can be read.
  int RunModal(Dialog& dialog) override;
  int RunModal(PropertySheet& sheet) override;

  // Null lists nothing.
  void set_listing(std::FILE* listing) { listing_ = listing; }

 private:
  std::optional<std::string> ReadLine();

  std::FILE* in_;
  std::FILE* out_;
  bool interactive_;
  std::FILE* listing_ = stdout;
};

// "caption: text" in UTF-8 on one line; line breaks of the text become blanks.
std::string FormatMessageLine(const std::string& gbk_text, const std::string& gbk_caption);

}  // namespace ui
