// A test double for UiServices: answers come from queues filled by the test, and every
// message box, beep and picker request is recorded. An empty queue gives the answer a
// user in a hurry gives: the default button, Cancel on pickers and modal windows.
#pragma once

#include <deque>
#include <functional>

#include "ui/framework/ui_services.h"

namespace ui {

struct ShownMessage {
  std::string text;
  std::string caption;
  MessageButtons buttons = MessageButtons::kOk;
  MessageIcon icon = MessageIcon::kNone;
  int answer = 0;
};

struct FolderRequest {
  std::string title;
  std::string initial;
};

class ScriptedUiServices : public UiServices {
 public:
  void QueueAnswer(int answer) { answers_.push_back(answer); }
  // Nothing (std::nullopt) stands for Cancel.
  void QueueFiles(std::optional<std::vector<std::string>> files) {
    files_.push_back({files.has_value(), files.value_or(std::vector<std::string>{})});
  }
  void QueueFolder(std::optional<FolderChoice> folder) { folders_.push_back(std::move(folder)); }
  // Acts as the user inside the next modal dialog or sheet; returns nothing, the window
  // ends itself through the buttons it is driven to press.
  void QueueDialog(std::function<void(Dialog&)> script) { dialogs_.push_back(std::move(script)); }
  void QueueSheet(std::function<void(PropertySheet&)> script) {
    sheets_.push_back(std::move(script));
  }

  const std::vector<ShownMessage>& messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }
  int beeps() const { return beeps_; }
  const std::vector<OpenFileRequest>& file_requests() const { return file_requests_; }
  const std::vector<FolderRequest>& folder_requests() const { return folder_requests_; }
  int modal_dialogs() const { return modal_dialogs_; }

  int MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                 MessageIcon icon) override;
  void Beep(MessageIcon kind) override;
  std::optional<std::vector<std::string>> OpenFiles(const OpenFileRequest& request) override;
  std::optional<FolderChoice> BrowseForFolder(const std::string& title,
                                              const std::string& initial) override;
  int RunModal(Dialog& dialog) override;
  int RunModal(PropertySheet& sheet) override;

 private:
  std::deque<int> answers_;
  std::deque<std::pair<bool, std::vector<std::string>>> files_;  // chosen?, files
  std::deque<std::optional<FolderChoice>> folders_;
  std::deque<std::function<void(Dialog&)>> dialogs_;
  std::deque<std::function<void(PropertySheet&)>> sheets_;
  std::vector<ShownMessage> messages_;
  std::vector<OpenFileRequest> file_requests_;
  std::vector<FolderRequest> folder_requests_;
  int beeps_ = 0;
  int modal_dialogs_ = 0;
};

}  // namespace ui
