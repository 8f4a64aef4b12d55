// What the dialogs ask of the desktop: message boxes, beeps, file and folder pickers, and
// running a modal window. The plug-in and tests swap the implementation; nothing here
// knows which backend draws the windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Dialog;
class PropertySheet;

// Answers as the Windows message box returns them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class MessageIcon { kNone, kInformation, kQuestion, kExclamation, kStop };

// The button taken when nobody can answer: OK, or No where there is one.
int DefaultAnswer(MessageButtons buttons);

struct OpenFileRequest {
  std::string title;
  // "Text|pattern|Text|pattern||" as the framework's file dialog takes it.
  std::string filter;
  std::string default_extension;
  std::string initial_folder;
  bool allow_multiple = false;
  bool hide_read_only = true;
  bool file_must_exist = true;
};

struct FolderChoice {
  std::string path;          // empty for a virtual item without a file-system path
  std::string display_name;  // the name shown in the tree
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  virtual int MessageBox(const std::string& text, const std::string& caption,
                         MessageButtons buttons, MessageIcon icon) = 0;
  virtual void Beep(MessageIcon kind) = 0;
  // Full paths of the chosen files, or nothing when the user cancelled.
  virtual std::optional<std::vector<std::string>> OpenFiles(const OpenFileRequest& request) = 0;
  virtual std::optional<FolderChoice> BrowseForFolder(const std::string& title,
                                                      const std::string& initial) = 0;
  // Run a created window until it is ended; returns its end code. The window is already
  // initialised when these are called.
  virtual int RunModal(Dialog& dialog) = 0;
  virtual int RunModal(PropertySheet& sheet) = 0;

  // The first chosen file of a single-choice dialog.
  std::optional<std::string> OpenFileDialog(const OpenFileRequest& request);
};

UiServices& CurrentUiServices();
// Null restores the default for this platform.
void SetUiServices(UiServices* services);
// What CurrentUiServices gives when nobody installed services: the console until a
// program that owns a desktop (the Windows plug-in) puts its own here; null restores it.
void SetDefaultUiServices(UiServices* services);

// Installs a service object for one scope and puts the previous one back afterwards.
class ScopedUiServices {
 public:
  explicit ScopedUiServices(UiServices& services);
  ~ScopedUiServices();
  ScopedUiServices(const ScopedUiServices&) = delete;
  ScopedUiServices& operator=(const ScopedUiServices&) = delete;

 private:
  UiServices* previous_;
};

}  // namespace ui
