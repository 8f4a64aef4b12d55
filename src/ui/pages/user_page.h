// The "用户" tab: two programs each to run before a source file is compiled, before the
// project is built and after it is built (keys BfC, BfB, AfB of the configuration's
// SDCC_User section), each with an enable box, a command line and a browse button.
#pragma once

#include <memory>
#include <string>

#include "abi/xml_node.h"
#include "res/user_dialog.h"
#include "ui/framework/property_page.h"

class ProjectSession;

class CUserPage : public ui::PropertyPage, public res::UserDialog {
 public:
  // What the stored form reads back: the reader's 256-byte buffer holds the "<", the
  // command and the terminator, and the command ends at the first ">".
  static constexpr size_t kMaxCommandLength = 254;

  explicit CUserPage(ProjectSession& engine);
  ~CUserPage() override;

  // Keeps the live section and makes the working copy.
  void SetUp(XmlNode* user);
  XmlNode* user() const { return live_; }
  // The sheet's defaults button.
  void RestoreDefaults();

  bool OnInitDialog() override;
  bool OnApply() override;
  bool PreTranslateMessage(const ui::Message& message) override;
  void DoDataExchange(ui::DataExchange& dx) override;

  XmlNode* working_copy() const { return copy_.get(); }

 private:
  void Load();
  void MarkChanged();
  void OnBrowse(int command);
  bool AcceptsChar(int id, int key);

  ProjectSession& engine_;
  int enabled_[kCommands] = {};
  std::string command_[kCommands];
  XmlNode* live_ = nullptr;
  std::unique_ptr<XmlNode> copy_;
  bool changed_ = false;
  // A double-byte character whose first byte was refused: its second byte goes too.
  bool drop_trail_byte_ = false;
  // The first byte of a double-byte character passed: the next byte completes it.
  bool expect_trail_byte_ = false;
};
