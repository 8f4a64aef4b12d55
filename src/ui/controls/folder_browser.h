// The folder picker of the settings pages and the path list. Where the shell's browser
// exists it is shown; headless, the same inputs go to UiServices::BrowseForFolder.
#pragma once

#include <string>

namespace ui {

class CFolderBrowser {
 public:
  // Browse flags, as the shell numbers them; the edit box and the new dialog style are
  // always added.
  static constexpr unsigned kStatusText = 0x0004;
  static constexpr unsigned kEditBox = 0x0010;
  static constexpr unsigned kNewDialogStyle = 0x0040;
  // Texts are kept in buffers of this size, terminator included.
  static constexpr size_t kBufferSize = 260;

  explicit CFolderBrowser(const char* title = nullptr);

  // 1 when a folder was chosen (a virtual item counts when it has a display name, with
  // an empty path), else 0. root is a special-folder id, 0 for the desktop.
  int Browse(const std::string& initial_folder, int root = 0, unsigned flags = kStatusText);
  const std::string& GetPath() const { return path_; }
  const std::string& GetDisplayName() const { return display_name_; }
  const std::string& title() const { return title_; }
  unsigned last_flags() const { return last_flags_; }

 private:
  std::string title_;
  std::string display_name_;
  std::string path_;
  unsigned last_flags_ = 0;
};

}  // namespace ui
