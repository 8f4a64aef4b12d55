/*
 * Pulls the sheet actions out of a command line in the order given and encodes them as the line
 * text the plug-in's sheet script reads. TakeSheetActions scans the arguments once. Button words
 * take no value, value words take an inline "=VALUE" or the next argument, and everything else
 * stays in args for the general parser. EncodeSheetActions converts each argument to GBK,
 * rejecting text that does not survive the round trip. It makes a path answer absolute against the
 * current folder and writes one escaped "verb<TAB>argument" line per action.
 */
#include "host/cli/sheet_actions.h"

#include <cstring>

#include "host/cli/commands.h"
#include "os/encoding.h"
#include "os/paths.h"

namespace cli {

namespace {

// Verbs that need a value. Any option outside this list and kButtons is left for the general
// option parser.
const char* const kWithValue[] = {"tab", "type", "clear", "click", "choose", "leave", "key",
                                  "answer"};
// Sheet buttons; an inline value on one of these is an error.
const char* const kButtons[] = {"defaults", "apply", "ok", "cancel"};

bool OneOf(const std::string& word, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (word == list[i]) return true;
  }
  return false;
}

// Converts back and compares, so a character with no GBK form is refused instead of reaching the
// sheet altered.
std::string ToGbk(const std::string& text) {
  std::string gbk = os::TerminalToGbk(text);
  if (os::GbkToTerminal(gbk) != text) throw CommandError("\"" + text + "\" cannot be written in GBK");
  return gbk;
}

// ASCII case-insensitive, so "OK" and "Yes" are answer words. Any other text is treated as a path.
bool IsAnswerWord(const std::string& text) {
  std::string word;
  for (char c : text) word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return word == "ok" || word == "cancel" || word == "yes" || word == "no";
}

// The line format the plug-in's sheet script decodes: "verb<TAB>argument\n" with \\, \t, \n
// and \r escaped.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

const char kSheetActionsHelp[] =
    "Actions work the sheet as a user would, in the order given; then the sheet is printed.\n"
    "With --ok or --apply the project file is saved; otherwise nothing is written.\n"
    "  --tab CAPTION|INDEX        bring a tab to the front (INDEX counts from 0)\n"
    "  --type CONTROL=TEXT        focus the control, then type TEXT character by character\n"
    "  --clear CONTROL            empty a field with backspaces\n"
    "  --click CONTROL            click a button, check box or radio button\n"
    "  --choose CONTROL=ITEM      choose a list item by its text or its index\n"
    "  --leave CONTROL            move the focus out of the field\n"
    "  --key CONTROL=KEY          press Return, Escape, Delete, F2, Alt+Up or Alt+Down on it\n"
    "  --answer ok|cancel|yes|no|PATH   the answer to the next message box or chooser\n"
    "  --defaults | --apply | --ok | --cancel   press a sheet button\n"
    "CONTROL is a control id (1095) or its label as shown, without a trailing colon (定义).\n"
    "While a dialog a click opened is up, actions address it; its --ok and --cancel return\n"
    "to the sheet. A folder or file chooser takes the --answer given before the click.\n"
    "In the path list dialog the tool buttons are New, Delete, Move Up and Move Down, the\n"
    "browse button of the item being edited is \"...\", and text is typed into the list\n"
    "(1109) while an item is edited (F2, or New).\n"
    "An unknown tab, control or action, a disabled or hidden control, a missing item or an\n"
    "unanswered question stops with one line, a non-zero exit and the project untouched.\n";

// An argument not starting with "--" is kept in rest, and args is replaced by rest only after the
// whole scan.
std::vector<SheetAction> TakeSheetActions(std::vector<std::string>* args) {
  std::vector<SheetAction> actions;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args->size(); ++i) {
    const std::string& arg = (*args)[i];
    if (arg.rfind("--", 0) != 0) {
      rest.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool inline_value = false;
    // Splits at the first '=' only, so "--type=1095=a=b" gives verb "type" and value "1095=a=b",
    // the same as "--type 1095=a=b".
    if (size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      inline_value = true;
    }
    if (OneOf(name, kButtons, std::size(kButtons))) {
      if (inline_value) throw CommandError("--" + name + " takes no value");
      actions.push_back({name, ""});
    } else if (OneOf(name, kWithValue, std::size(kWithValue))) {
      if (!inline_value) {
        // "--type --ok" forgot the value; a value that does begin with "--" is given inline.
        if (i + 1 >= args->size() || (*args)[i + 1].rfind("--", 0) == 0) {
          throw CommandError("--" + name + " needs a value (or write --" + name + "=VALUE)");
        }
        // Consumes the next argument so the loop does not treat it as an option.
        value = (*args)[++i];
      }
      actions.push_back({name, value});
    } else {
      // Any other option, such as --help, stays in place for the general parser.
      rest.push_back(arg);
    }
  }
  *args = rest;
  return actions;
}

// One output line per action in order: "type\t1095=a\n", or "ok\t\n" for a button.
std::string EncodeSheetActions(const std::vector<SheetAction>& actions,
                               const std::string& current_folder) {
  std::string text;
  for (const SheetAction& action : actions) {
    // The conversion happens before the answer check; the answer words are ASCII, so they compare
    // the same in GBK.
    std::string argument = ToGbk(action.argument);
    if (action.verb == "answer" && !IsAnswerWord(argument)) {
      if (argument.empty()) throw CommandError("--answer needs ok, cancel, yes, no or a path");
      // The plug-in runs in the host's folder; a path typed here means this folder.
      argument = os::ResolvePath(current_folder, argument);
    }
    // Escaping keeps a tab, newline or backslash inside an argument from splitting or ending the
    // line.
    text += action.verb + "\t" + Escape(argument) + "\n";
  }
  return text;
}

}  // namespace cli
