// The readable keys of `pravex get` and `pravex set`. Each key reads its value from the
// project tree in the form set takes, and turns a new value into the actions a user would take
// on the settings page that holds it, so that the page's checks, Rebuild marks and change
// levels are the ones the dialog applies.
#pragma once

#include <string>
#include <vector>

#include "host/cli/sheet_actions.h"

class XmlNode;

namespace cli {

// What the sheet is opened on; it decides the pages, and so the keys, there are.
enum class SettingScopeKind { kProject, kGroup, kCSource, kAsmSource, kOtherFile };

struct SettingScope {
  SettingScopeKind kind = SettingScopeKind::kProject;
  const XmlNode* configuration = nullptr;  // the active configuration
  const XmlNode* element = nullptr;        // the File or Filter; null for the project
  std::string project_folder;              // Windows form, for folders given relative to it
};

// The scope for a File element: its FileType decides the pages.
SettingScopeKind ScopeOfFile(const XmlNode& file);

struct SettingKey {
  const char* name;
  const char* values;  // what the key takes, for messages, help and the README
  unsigned scopes;     // bit (1 << kind) for every scope the key exists in
  std::string (*read)(const SettingScope&);
  // Throws CommandError with one line for a value the page would not take.
  std::vector<SheetAction> (*actions)(const SettingScope&, const std::string& value);
};

const std::vector<SettingKey>& SettingKeys();

// The key by name, valid in the scope; throws CommandError naming the keys there are.
const SettingKey& FindSettingKey(const std::string& name, const SettingScope& scope);

// The keys of a scope, in table order.
std::vector<const SettingKey*> KeysOf(const SettingScope& scope);

// Whether value already is what the key holds, so that setting it would change nothing
// (numbers are compared as numbers: clock=12 and 12.000000 are one value).
bool HoldsValue(const SettingKey& key, const SettingScope& scope, const std::string& value);

}  // namespace cli
