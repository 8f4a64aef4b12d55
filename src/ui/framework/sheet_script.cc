/*
 * Drives a property sheet from a queue of verb/argument actions while also serving as the
 * UiServices, so message boxes, choosers and nested modal dialogs opened during the run take their
 * input from the same queue. The actions arrive as escaped tab-separated lines in an environment
 * variable; RunSheetScriptFromEnvironment decodes them, runs them and writes an outcome variable.
 * Run presses the sheet's OK, Apply and Cancel itself and passes every other verb to RunOne;
 * --answer entries wait in answers_ for later questions. The first failure is kept in error_ and
 * stops every loop. A run also fails when the last OK or Apply was refused or when answers remain
 * unused.
 */
#include "ui/framework/sheet_script.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "ui/framework/console_ui_services.h"
#include "ui/framework/dialog.h"
#include "ui/framework/property_sheet.h"
#include "ui/framework/user_actions.h"
#include "os/paths.h"

namespace ui {

namespace {

bool IsNumber(const std::string& text) {
  // At most nine digits keeps the value within int for atoi: 999999999 fits.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A label as the user reads it: without the colon (ASCII or the GBK full-width one) and the
// blanks that end it.
std::string Bare(std::string label) {
  static const std::string kWideColon = "：";
  // Strips repeatedly, so "Name: " and a label ending in a full-width colon plus blanks both
  // become "Name".
  for (;;) {
    if (!label.empty() && (label.back() == ':' || label.back() == ' ')) {
      label.pop_back();
    } else if (label.size() >= kWideColon.size() &&
               label.compare(label.size() - kWideColon.size(), kWideColon.size(),
                             kWideColon) == 0) {
      label.erase(label.size() - kWideColon.size());
    } else {
      return label;
    }
  }
}

bool TakesText(const ControlState& c) {
  return c.IsEdit() || c.kind == res::ControlKind::kComboBox ||
         c.kind == res::ControlKind::kListBox;
}

bool IsButtonLike(const ControlState& c) {
  return c.kind == res::ControlKind::kButton || c.kind == res::ControlKind::kCheckBox ||
         c.kind == res::ControlKind::kRadio || c.kind == res::ControlKind::kOwnerDrawButton;
}

// Message texts become one line: line breaks turn into blanks.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

bool SplitAssignment(const std::string& argument, std::string* control, std::string* value) {
  size_t equals = argument.find('=');
  // A leading '=' is rejected, so the control name is never empty. Only the first '=' splits:
  // "a=b=c" gives control "a" and value "b=c".
  if (equals == std::string::npos || equals == 0) return false;
  *control = argument.substr(0, equals);
  *value = argument.substr(equals + 1);
  return true;
}

struct KeyName {
  const char* name;
  int key;
  bool alt;
};
// Names are matched against the lower-cased value, so "Alt+Up" and "ESC" are found too.
constexpr KeyName kKeys[] = {
    {"return", kVkReturn, false}, {"enter", kVkReturn, false}, {"escape", kVkEscape, false},
    {"esc", kVkEscape, false},    {"delete", kVkDelete, false}, {"del", kVkDelete, false},
    {"f2", kVkF2, false},         {"alt+up", kVkUp, true},      {"alt+down", kVkDown, true},
};

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

void ClearVariable(const char* name) {
#ifdef _WIN32
  // Setting the variable to an empty value is how _putenv_s removes it.
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

}  // namespace

std::string EncodeSheetScript(const std::vector<ScriptAction>& actions) {
  std::string text;
  for (const ScriptAction& action : actions) {
    text += action.verb + "\t";
    for (char c : action.argument) {
      switch (c) {
        case '\\': text += "\\\\"; break;
        // Backslash is escaped first in the switch so that the escapes written here decode back
        // exactly; tab and newline would otherwise break the line format.
        case '\t': text += "\\t"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default: text += c;
      }
    }
    text += "\n";
  }
  return text;
}

std::vector<ScriptAction> DecodeSheetScript(const std::string& text) {
  std::vector<ScriptAction> actions;
  size_t start = 0;
  while (start < text.size()) {
    // A last line without a newline is still read. A trailing newline adds no empty action, but an
    // empty line in the middle gives an action with an empty verb.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ScriptAction action;
    size_t tab = line.find('\t');
    action.verb = line.substr(0, tab);
    if (tab != std::string::npos) {
      for (size_t i = tab + 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          // Any other escaped character stands for itself, so "\\\\" gives one backslash. A lone
          // backslash at the end of the line is kept as is.
          char next = line[++i];
          action.argument += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
          action.argument += line[i];
        }
      }
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

std::string EncodeSheetOutcome(bool saved, const std::string& error) {
  // An error wins over the saved flag, and line breaks are flattened so the outcome stays one
  // line.
  if (!error.empty()) return "error\t" + OneLine(error);
  return saved ? "saved" : "unsaved";
}

SheetScript::SheetScript(std::vector<ScriptAction> actions, std::FILE* messages)
    : actions_(actions.begin(), actions.end()), messages_(messages) {}

bool SheetScript::Fail(const std::string& reason) {
  // Only the first reason is kept; later failures do not overwrite it, and the return lets callers
  // write "return Fail(...)".
  if (error_.empty()) error_ = reason;
  return false;
}

bool SheetScript::Run(PropertySheet& sheet) {
  // Questions and nested windows during the run come back to this object as the UiServices.
  ScopedUiServices scope(*this);
  sheet.Create();
  if (sheet.GetPageCount() == 0) return Fail("the settings sheet has no pages to work on");
  SheetActions actions(sheet);
  bool refused = false;
  while (error_.empty() && !actions_.empty()) {
    ScriptAction action = actions_.front();
    actions_.pop_front();
    // Any action left after the sheet ended is an error.
    if (sheet.IsEnded()) {
      return Fail("--" + action.verb + " comes after the sheet was closed");
    }
    if (action.verb == "cancel") {
      actions.PressCancel();
      // Cancel clears an earlier refusal, so a run that ends in Cancel after a refused OK still
      // succeeds, unsaved.
      refused = false;
      continue;
    }
    if (action.verb == "ok" || action.verb == "apply") {
      bool taken;
      if (action.verb == "ok") {
        taken = actions.PressOk();
      } else {
        // A disabled Apply fails the run at once, instead of being recorded as a refusal.
        if (!sheet.IsApplyEnabled()) return Fail("--apply: nothing was changed, Apply is disabled");
        taken = actions.PressApply();
      }
      // A refusal leaves the sheet open on the page to correct; later actions may do that.
      refused = !taken;
      // saved_ stays true once any OK or Apply was taken, even if a later one is refused.
      saved_ = saved_ || taken;
      continue;
    }
    RunOne(actions, &sheet, action);
  }
  if (!error_.empty()) return false;
  if (refused) return Fail("the sheet refused to apply; the project is left as it was");
  if (!answers_.empty()) {
    return Fail("--answer " + answers_.front() + " was not asked for by any box or chooser");
  }
  return true;
}

void SheetScript::RunActions(UserActions& actions, PropertySheet* sheet) {
  Dialog& window = actions.target();
  // Actions are taken only until the nested window ends; the rest stay queued for the windows that
  // follow.
  while (error_.empty() && !actions_.empty() && !window.IsEnded()) {
    ScriptAction action = actions_.front();
    actions_.pop_front();
    RunOne(actions, sheet, action);
  }
}

int SheetScript::FindControl(const Dialog& dialog, const std::string& name) {
  std::string where = "the window \"" + dialog.GetWindowText() + "\"";
  // A number is taken as a control id directly; otherwise the name is matched against labels.
  if (IsNumber(name)) {
    int id = std::atoi(name.c_str());
    if (dialog.GetDlgItem(id) == nullptr) {
      Fail("there is no control " + name + " on " + where);
      return 0;
    }
    return id;
  }
  std::string wanted = Bare(name);
  std::vector<int> found;
  std::string pending;
  for (const ControlState& c : dialog.controls()) {
    if (c.kind == res::ControlKind::kStatic && c.id == res::kStaticId) {
      pending = c.text;
      continue;
    }
    std::string label = pending;
    pending.clear();
    // Unlabelled statics of another kind and any control with kStaticId are never matched.
    if (c.id == res::kStaticId) continue;
    // Buttons and boxes match by their own text; fields and lists match by the static label just
    // before them. Both sides pass through Bare, so a trailing colon or blank does not matter.
    bool own_text = IsButtonLike(c) && Bare(c.text) == wanted;
    bool labelled = TakesText(c) && !label.empty() && Bare(label) == wanted;
    if (own_text || labelled) found.push_back(c.id);
  }
  if (found.empty()) {
    Fail("there is no control labelled \"" + name + "\" on " + where);
    return 0;
  }
  // An ambiguous name fails and lists the ids, e.g. "(1067, 1080)", so the script can name one by
  // id.
  if (found.size() > 1) {
    std::string ids;
    for (int id : found) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    Fail("\"" + name + "\" names several controls on " + where + " (" + ids +
         "); give the id");
    return 0;
  }
  // Control id 0 doubles as the failure value for callers.
  return found.front();
}

bool SheetScript::CheckUsable(const Dialog& dialog, int id, const std::string& name) {
  const ControlState* c = dialog.GetDlgItem(id);
  if (c == nullptr) return Fail("there is no control " + name);
  if (!c->visible) return Fail("control " + name + " is hidden");
  if (!c->enabled) return Fail("control " + name + " is disabled");
  return true;
}

bool SheetScript::RunOne(UserActions& actions, PropertySheet* sheet, const ScriptAction& action) {
  Dialog& window = actions.target();
  const std::string& verb = action.verb;
  const std::string& argument = action.argument;
  // Verbs that need the sheet fail while a nested window is the target.
  auto sheet_only = [&]() {
    if (sheet != nullptr) return true;
    return Fail("--" + verb + " is for the sheet, but the window \"" + window.GetWindowText() +
                "\" is open; close it with --ok or --cancel first");
  };

  if (verb == "answer") {
    // Answers are only queued here; message boxes and choosers take them in order.
    answers_.push_back(argument);
    return true;
  }
  if (verb == "tab") {
    if (!sheet_only()) return false;
    int index = -1;
    std::string tabs;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      const std::string& caption = sheet->GetPage(i)->tab_caption();
      // An exact caption wins over a number, and the first matching tab is taken.
      if (caption == argument && index < 0) index = i;
      tabs += (i ? ", " : "") + caption;
    }
    if (index < 0 && IsNumber(argument) && std::atoi(argument.c_str()) < sheet->GetPageCount()) {
      index = std::atoi(argument.c_str());
    }
    if (index < 0) return Fail("there is no tab \"" + argument + "\" (tabs: " + tabs + ")");
    if (!static_cast<SheetActions&>(actions).SelectTab(index)) {
      return Fail("the tab in front refused to be left for \"" + argument + "\"");
    }
    return true;
  }
  if (verb == "defaults") {
    if (!sheet_only()) return false;
    if (!static_cast<SheetActions&>(actions).PressDefaults()) {
      return Fail("the sheet has no defaults button");
    }
    return true;
  }
  if (verb == "ok" || verb == "cancel") {
    // The sheet's own OK and Cancel are pressed by Run, which keeps count of what was taken.
    if (sheet != nullptr) return Fail("--" + verb + " reached the sheet unexpectedly");
    int id = verb == "ok" ? res::kIdOkButton : res::kIdCancelButton;
    if (!CheckUsable(window, id, verb == "ok" ? "OK" : "Cancel")) return false;
    actions.Click(id);
    return true;
  }
  if (verb == "apply") {
    // Fails in both cases: with a nested window open through sheet_only's message, otherwise
    // because Run owns Apply.
    return sheet_only() && Fail("--apply is handled by the sheet");
  }

  std::string control = argument, value;
  bool assigns = verb == "type" || verb == "choose" || verb == "key";
  if (assigns && !SplitAssignment(argument, &control, &value)) {
    return Fail("--" + verb + " needs CONTROL=" +
                (verb == "type" ? "TEXT" : verb == "choose" ? "ITEM" : "KEY") + ", not \"" +
                argument + "\"");
  }
  if (verb != "type" && verb != "clear" && verb != "click" && verb != "choose" &&
      verb != "leave" && verb != "key") {
    return Fail("unknown action --" + verb);
  }
  int id = FindControl(window, control);
  if (id == 0) return false;
  // Leaving a field is not checked for being visible or enabled.
  if (verb == "leave") {
    actions.LeaveField(id);
    return true;
  }
  if (!CheckUsable(window, id, control)) return false;
  const ControlState& state = *window.GetDlgItem(id);

  if (verb == "type" || verb == "clear") {
    if (!TakesText(state)) return Fail("control " + control + " takes no text");
    if (state.IsReadOnly()) return Fail("control " + control + " is read-only");
    // The result of TypeChars becomes the action's result without setting error_.
    if (verb == "type") return actions.TypeChars(id, value);
    if (!actions.ClearField(id)) return Fail("control " + control + " could not be emptied");
    return true;
  }
  if (verb == "click") {
    if (!IsButtonLike(state)) return Fail("control " + control + " is not a button or box");
    return actions.Click(id);
  }
  if (verb == "choose") {
    if (!state.IsList()) return Fail("control " + control + " is not a list");
    // The item's text is tried first; a number then picks by index, so "choose list=1" chooses
    // item 1 only when no item is called "1".
    if (actions.ChooseItem(id, value)) return true;
    if (IsNumber(value) && actions.ChooseItem(id, std::atoi(value.c_str()))) return true;
    std::string items;
    for (const ListItem& item : state.items) items += (items.empty() ? "" : ", ") + item.text;
    return Fail("list " + control + " has no item \"" + value + "\" (items: " + items + ")");
  }
  // key
  for (const KeyName& key : kKeys) {
    if (Lower(value) == key.name) return actions.PressKey(id, key.key, key.alt);
  }
  return Fail("unknown key \"" + value +
              "\" (Return, Escape, Delete, F2, Alt+Up or Alt+Down)");
}

int SheetScript::MessageBox(const std::string& text, const std::string& caption,
                            MessageButtons buttons, MessageIcon) {
  if (messages_ != nullptr) {
    std::fprintf(messages_, "%s\n", FormatMessageLine(text, caption).c_str());
    std::fflush(messages_);
  }
  // Output is flushed per box so the message lines show up as they happen.
  int fallback = DefaultAnswer(buttons);
  // After a failure, every box gets the fallback and consumes no answers.
  if (!error_.empty()) return fallback;
  std::string question = caption + ": " + OneLine(text);
  if (buttons == MessageButtons::kOk) {
    // A box with only OK needs no answer, but takes an "ok" answer if one is next.
    if (!answers_.empty() && Lower(answers_.front()) == "ok") answers_.pop_front();
    return kIdOk;
  }
  if (answers_.empty()) {
    Fail("no --answer was given for the question \"" + question + "\"");
    return fallback;
  }
  std::string answer = Lower(answers_.front());
  answers_.pop_front();
  // The answer must be a button the box has: OK only with OK/Cancel, Yes and No only with Yes/No
  // boxes, and Cancel on every box but Yes/No.
  bool has_ok = buttons == MessageButtons::kOkCancel;
  bool has_yes = buttons == MessageButtons::kYesNo || buttons == MessageButtons::kYesNoCancel;
  bool has_cancel = buttons != MessageButtons::kYesNo;
  if (answer == "ok" && has_ok) return kIdOk;
  if (answer == "cancel" && has_cancel) return kIdCancel;
  if (answer == "yes" && has_yes) return kIdYes;
  if (answer == "no" && has_yes) return kIdNo;
  Fail("--answer " + answer + " does not fit the question \"" + question + "\"");
  return fallback;
}

void SheetScript::Beep(MessageIcon) {}

bool SheetScript::TakeChooserAnswer(const char* what, std::optional<std::string>* path) {
  if (!error_.empty()) return false;
  if (answers_.empty()) return Fail(std::string("no --answer was given for the ") + what);
  std::string answer = answers_.front();
  answers_.pop_front();
  std::string word = Lower(answer);
  // "cancel" means the user closed the chooser: success without a path.
  if (word == "cancel") {
    path->reset();
    return true;
  }
  // Button words and an empty answer are not taken as paths.
  if (word == "ok" || word == "yes" || word == "no" || answer.empty()) {
    return Fail("--answer " + answer + " names no path for the " + what);
  }
  *path = answer;
  return true;
}

std::optional<std::vector<std::string>> SheetScript::OpenFiles(const OpenFileRequest&) {
  std::optional<std::string> path;
  if (!TakeChooserAnswer("open-file dialog", &path) || !path) return std::nullopt;
  return std::vector<std::string>{*path};
}

std::optional<FolderChoice> SheetScript::BrowseForFolder(const std::string&,
                                                         const std::string&) {
  std::optional<std::string> path;
  if (!TakeChooserAnswer("folder browser", &path) || !path) return std::nullopt;
  std::string folder = *path;
  while (folder.size() > 3 && os::LastSeparator(folder) == folder.size() - 1) folder.pop_back();
  size_t slash = os::LastSeparator(folder);
  // The second part is the text after the last separator, or the whole path when there is none.
  return FolderChoice{folder, slash == std::string::npos ? folder : folder.substr(slash + 1)};
}

int SheetScript::RunModal(Dialog& dialog) {
  ++depth_;
  {
    DialogActions actions(dialog);
    RunActions(actions, nullptr);
  }
  if (!dialog.IsEnded()) {
    Fail("the window \"" + dialog.GetWindowText() +
         "\" is still open when the actions end; close it with --ok or --cancel");
    // A window the actions left open is cancelled so the modal call can return.
    dialog.OnCancel();
  }
  --depth_;
  return dialog.result();
}

int SheetScript::RunModal(PropertySheet& sheet) {
  Fail("a sheet cannot be opened from within the settings sheet");
  // Cancelling makes the nested sheet end at once with its Cancel result.
  sheet.PressCancel();
  return sheet.result();
}

std::optional<bool> RunSheetScriptFromEnvironment(PropertySheet& sheet, std::FILE* messages) {
  const char* text = std::getenv(kSheetScriptVariable);
  // No variable means no script: the caller runs the sheet as usual.
  if (text == nullptr) return std::nullopt;
  std::vector<ScriptAction> actions = DecodeSheetScript(text);
  // The script is for this sheet only.
  ClearVariable(kSheetScriptVariable);
  SheetScript script(std::move(actions), messages);
  bool done = script.Run(sheet);
  // The outcome is written whether the run succeeded or not: saved, unsaved, or error with its
  // reason.
  SetVariable(kSheetOutcomeVariable, EncodeSheetOutcome(script.saved(), script.error()));
  return done;
}

}  // namespace ui
