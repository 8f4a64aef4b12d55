// The actions of `pravex settings` that work the sheet as a user would (--tab, --type,
// --click, ... --ok). They keep the order in which they were given, which a general option
// parser does not, so they are taken out of the arguments before it sees them.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct SheetAction {
  std::string verb;      // "type" for --type
  std::string argument;  // as typed; empty for the sheet buttons
  bool operator==(const SheetAction&) const = default;
};

// Removes every action (and its value) from args, in order. "--type X=Y" and "--type=X=Y"
// are the same. Throws CommandError for an action without its value.
std::vector<SheetAction> TakeSheetActions(std::vector<std::string>* args);

// The text the plug-in's sheet reads: texts converted from the terminal's encoding to GBK,
// answers that name a path made absolute in the host's Windows form. Throws CommandError
// for a text GBK cannot hold.
std::string EncodeSheetActions(const std::vector<SheetAction>& actions,
                               const std::string& current_folder);

// For `pravex settings --help`.
extern const char kSheetActionsHelp[];

}  // namespace cli
