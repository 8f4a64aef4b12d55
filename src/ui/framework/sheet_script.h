// A settings sheet worked by a script instead of a person: the actions of the pravex
// command's settings verb (--tab, --type, --click, ...), run in order through the user
// actions, with message boxes and pickers answered from the script's --answer values.
//
// While a dialog that an action opened is up, the actions that follow address that dialog;
// its OK and Cancel return to the sheet. The first action that cannot be done as asked (an
// unknown tab, control or action, a disabled or hidden control, an item not in the list, a
// question nobody answered) stops the script with a one-line reason.
//
// The host hands the script over in an environment variable (the process is shared with the
// plug-in, and the interface tables have no slot for it) and reads the outcome back from
// another; both texts are GBK.
#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/ui_services.h"

namespace ui {

class Dialog;
class PropertySheet;
class UserActions;

inline constexpr char kSheetScriptVariable[] = "PRAVEX_SHEET_ACTIONS";
inline constexpr char kSheetOutcomeVariable[] = "PRAVEX_SHEET_OUTCOME";

struct ScriptAction {
  std::string verb;      // tab, type, clear, click, choose, leave, key, answer, defaults, ...
  std::string argument;  // GBK; empty for the sheet buttons
  bool operator==(const ScriptAction&) const = default;
};

// One action a line, "verb<TAB>argument"; backslash, tab and line breaks of an argument are
// written \\, \t, \n and \r.
std::string EncodeSheetScript(const std::vector<ScriptAction>& actions);
std::vector<ScriptAction> DecodeSheetScript(const std::string& text);

// The outcome text: "saved" when OK closed the sheet or Apply was taken, "unsaved"
// otherwise, "error<TAB>reason" when the script stopped.
std::string EncodeSheetOutcome(bool saved, const std::string& error);

class SheetScript : public UiServices {
 public:
  // Message boxes are written as lines on messages (as the console does) when not null.
  SheetScript(std::vector<ScriptAction> actions, std::FILE* messages);

  // Runs every action on the created sheet, with this object as the current services.
  // False when the script stopped; error() says why.
  bool Run(PropertySheet& sheet);
  const std::string& error() const { return error_; }
  // OK closed the sheet, or Apply was taken at least once.
  bool saved() const { return saved_; }

  int MessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                 MessageIcon icon) override;
  void Beep(MessageIcon kind) override;
  std::optional<std::vector<std::string>> OpenFiles(const OpenFileRequest& request) override;
  std::optional<FolderChoice> BrowseForFolder(const std::string& title,
                                              const std::string& initial) override;
  // A dialog an action opened: the following actions work it until it ends.
  int RunModal(Dialog& dialog) override;
  // Sheets are not opened from within a sheet.
  int RunModal(PropertySheet& sheet) override;

 private:
  // Runs actions until the window of `actions` is ended or the script is used up.
  void RunActions(UserActions& actions, PropertySheet* sheet);
  bool RunOne(UserActions& actions, PropertySheet* sheet, const ScriptAction& action);
  bool Fail(const std::string& reason);
  // A control named by its id or its label; 0 with an error when there is none.
  int FindControl(const Dialog& dialog, const std::string& name);
  bool CheckUsable(const Dialog& dialog, int id, const std::string& name);
  // The next --answer for a chooser: a path, or nothing for cancel.
  bool TakeChooserAnswer(const char* what, std::optional<std::string>* path);

  std::deque<ScriptAction> actions_;
  std::deque<std::string> answers_;
  std::FILE* messages_;
  std::string error_;
  bool saved_ = false;
  int depth_ = 0;
};

// Runs the script waiting in the environment on the sheet, when there is one, and leaves
// the outcome there. Nothing when there was no script; false when it stopped.
std::optional<bool> RunSheetScriptFromEnvironment(PropertySheet& sheet, std::FILE* messages);

}  // namespace ui
