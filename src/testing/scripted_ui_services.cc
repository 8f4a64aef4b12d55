/*
 * Implements the scripted UI services. Each call first records what was asked, then takes the next
 * queued reply, or falls back to the default button or Cancel when the queue is empty. Modal
 * windows are handed to a queued script that acts on them, and any window still open afterwards is
 * cancelled.
 */
#include "testing/scripted_ui_services.h"

#include "ui/framework/dialog.h"
#include "ui/framework/property_sheet.h"

namespace ui {

int ScriptedUiServices::MessageBox(const std::string& text, const std::string& caption,
                                   MessageButtons buttons, MessageIcon icon) {
  // The answer is recorded with the message, including when it came from the default rather than
  // the queue.
  int answer = DefaultAnswer(buttons);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  messages_.push_back({text, caption, buttons, icon, answer});
  return answer;
}

void ScriptedUiServices::Beep(MessageIcon) { ++beeps_; }

std::optional<std::vector<std::string>> ScriptedUiServices::OpenFiles(
    const OpenFileRequest& request) {
  file_requests_.push_back(request);
  if (files_.empty()) return std::nullopt;
  // A queued Cancel still uses up its entry, so later queued choices stay in order.
  auto [chosen, files] = std::move(files_.front());
  files_.pop_front();
  if (!chosen) return std::nullopt;
  return files;
}

std::optional<FolderChoice> ScriptedUiServices::BrowseForFolder(const std::string& title,
                                                                const std::string& initial) {
  folder_requests_.push_back({title, initial});
  if (folders_.empty()) return std::nullopt;
  auto folder = std::move(folders_.front());
  folders_.pop_front();
  return folder;
}

int ScriptedUiServices::RunModal(Dialog& dialog) {
  // Counted whether or not a script is queued; property sheets are not counted.
  ++modal_dialogs_;
  if (!dialogs_.empty()) {
    auto script = std::move(dialogs_.front());
    dialogs_.pop_front();
    script(dialog);
  }
  // A script that left the window open gets cancelled, so result() is always read from an ended
  // window.
  if (!dialog.IsEnded()) dialog.OnCancel();
  return dialog.result();
}

int ScriptedUiServices::RunModal(PropertySheet& sheet) {
  if (!sheets_.empty()) {
    auto script = std::move(sheets_.front());
    sheets_.pop_front();
    script(sheet);
  }
  if (!sheet.IsEnded()) sheet.PressCancel();
  return sheet.result();
}

}  // namespace ui
