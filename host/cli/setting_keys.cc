/*
 * Maps each named setting of the set and get verbs onto the plug-in's settings pages. A read
 * function takes the value from the project's XML, from the configuration or from the element's
 * own section. A set function returns the sheet actions (tab, click, choose, clear, type, leave,
 * answer, key, ok) that change the value as a user would on the page. SettingKeys is the one table
 * of keys, holding each key's help text, the scopes it belongs to as a bit set of
 * SettingScopeKind, and its two functions. KeysOf and FindSettingKey select from it. A set
 * function refuses a value the page would not take by throwing CommandError through Refuse, before
 * it returns any action.
 */
#include "host/cli/setting_keys.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <cstdlib>
#include <cstdio>
#include <sstream>

#include "abi/xml_node.h"
#include "host/cli/commands.h"
#include "os/encoding.h"
#include "os/paths.h"
#include "res/assembler_dialog.h"
#include "res/compiler_dialog.h"
#include "res/file_config_dialog.h"
#include "res/linker_dialog.h"
#include "res/output_dialog.h"
#include "res/path_list_dialog.h"
#include "res/target_dialog.h"
#include "res/user_dialog.h"

namespace cli {
namespace {

using Kind = SettingScopeKind;
using Actions = std::vector<SheetAction>;

// Each scope kind is one bit, so a key's scopes are an OR of these masks, and a test against
// Bit(scope.kind) tells whether the key applies there.
constexpr unsigned Bit(Kind kind) { return 1u << static_cast<unsigned>(kind); }
constexpr unsigned kProject = Bit(Kind::kProject);
constexpr unsigned kGroup = Bit(Kind::kGroup);
constexpr unsigned kC = Bit(Kind::kCSource);
constexpr unsigned kAsm = Bit(Kind::kAsmSource);
constexpr unsigned kOther = Bit(Kind::kOtherFile);
// Every element that is not the project: groups and the three kinds of file.
constexpr unsigned kElements = kGroup | kC | kAsm | kOther;

// The tabs of the project's sheet, by position: their captions are Chinese, and an index
// keeps this file free of texts in another encoding. The compiler and assembler tabs are
// named, as they stand at other places on the sheets of files and groups.
constexpr char kDeviceTab[] = "0";
constexpr char kTargetTab[] = "1";
constexpr char kOutputTab[] = "2";
constexpr char kUserTab[] = "4";
constexpr char kLinkTab[] = "7";
constexpr char kFileTab[] = "0";  // the properties page of a file or group
constexpr char kCompilerTab[] = "C/C++";
constexpr char kAssemblerTab[] = "ASM";

// Control ids of the pages, as their dialogs define them.
using res::AssemblerDialog;
using res::CompilerDialog;
using res::FileConfigDialog;
using res::LinkerDialog;
using res::OutputDialog;
using res::PathListDialog;
using res::TargetDialog;
using res::UserDialog;
// The lists of the device database's browser, which fills the device page.
constexpr int kVendorList = 12322;
constexpr int kDeviceList = 12323;

// The two commands of a moment on the user page: the key and the first of its two rows.
struct UserCommandControls {
  const char* key;
  // first_row indexes UserDialog's kCheckIds and kEditIds. A moment's second command is first_row
  // + 1, so the three moments use rows 0 to 5.
  int first_row;
};
constexpr UserCommandControls kPreCompile = {"BfC", 0};
constexpr UserCommandControls kPreBuild = {"BfB", 2};
constexpr UserCommandControls kPostBuild = {"AfB", 4};

std::string Id(int id) { return std::to_string(id); }
std::string Terminal(const std::string& gbk) { return os::GbkToTerminal(gbk); }

// Every refusal reads "key=value: reason", for example "clock=0: takes the clock in MHz ...".
[[noreturn]] void Refuse(const char* key, const std::string& value, const std::string& why) {
  throw CommandError(std::string(key) + "=" + value + ": " + why);
}

// A missing node or attribute gives the fallback, so reading a section the sheet has not created
// yet gives the page's default instead of failing.
std::string Attribute(const XmlNode* node, const char* key, const char* fallback = "") {
  if (node == nullptr) return fallback;
  const char* value = node->GetAttribute(key);
  return value ? value : fallback;
}

bool AtProject(const SettingScope& scope) { return scope.kind == Kind::kProject; }

// The section a key of the compiler, assembler or properties page reads: the configuration's
// at project level, else the element's own (null when the sheet has not created it yet).
const XmlNode* SectionOf(const SettingScope& scope, const char* name) {
  const XmlNode* owner = AtProject(scope) ? scope.configuration : scope.element;
  return owner ? owner->FindChild(name) : nullptr;
}
// Linker, output and user keys are stored only on the configuration, whatever the scope.
const XmlNode* ConfigurationSection(const SettingScope& scope, const char* name) {
  return scope.configuration ? scope.configuration->FindChild(name) : nullptr;
}

// std::getline drops a final empty part, so it is added back: "a;;" splits into "a", "", "". An
// empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.push_back("");
  return parts;
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
  return text;
}

// A choice among named values: the index the page's list holds it at.
int IndexOf(const char* key, const std::string& value, const std::vector<const char*>& names) {
  // The position in names is the index of the value in the page's list. An unknown value is
  // refused with every name listed, for example std=c11 gives "takes c89, sdcc89, c99, sdcc99"
  // (plus inherit off the project).
  for (size_t i = 0; i < names.size(); ++i) {
    if (value == names[i]) return static_cast<int>(i);
  }
  std::vector<std::string> all(names.begin(), names.end());
  Refuse(key, value, "takes " + Join(all, ", "));
}

// An index outside the list, such as a stored value the page does not offer, reads as the
// fallback.
std::string NameAt(int index, const std::vector<const char*>& names, const char* fallback) {
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : fallback;
}

// File and group pages add "as the enclosing level" as the last choice.
std::vector<const char*> WithInherit(const SettingScope& scope, std::vector<const char*> names) {
  // inherit takes the index one past the project's choices, which is 4 for both std and optimize.
  if (!AtProject(scope)) names.push_back("inherit");
  return names;
}

Actions SetText(const char* tab, int control, const std::string& value) {
  // Clearing first makes the typed text replace the field's old text instead of adding to it. The
  // GBK value is converted to the terminal's encoding, the encoding the action texts are taken in.
  return {{"tab", tab}, {"clear", Id(control)}, {"type", Id(control) + "=" + Terminal(value)}};
}

// ---- definitions, switches, standard, goal ----------------------------------------------

// An assembler file has the assembler page where others have the compiler page.
bool OnAssemblerPage(const SettingScope& scope) { return scope.kind == Kind::kAsmSource; }
const char* SourcePageTab(const SettingScope& scope) {
  return OnAssemblerPage(scope) ? kAssemblerTab : kCompilerTab;
}
const char* SourceSection(const SettingScope& scope) {
  return OnAssemblerPage(scope) ? "SDCC_AsmParam" : "SDCC_CParam";
}

std::string ReadDefine(const SettingScope& scope) {
  return Attribute(SectionOf(scope, SourceSection(scope)), "Def");
}
Actions SetDefine(const SettingScope& scope, const std::string& value) {
  // The field takes what a user can type into it; anything else would vanish unseen.
  for (char c : value) {
    bool name = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '$' || c == '.' || c == ' ';
    if (!name) {
      Refuse("define", value, "the page takes names of letters, digits, _, $ and . separated by "
                              "blanks; give NAME=VALUE as cflags=-DNAME=VALUE");
    }
  }
  // An assembler file has its own definitions field; the project, groups and C files use the
  // compiler page's field.
  return SetText(SourcePageTab(scope),
                 OnAssemblerPage(scope) ? AssemblerDialog::kDefinitions : CompilerDialog::kDefinitions,
                 value);
}

std::string ReadCflags(const SettingScope& scope) {
  return Attribute(SectionOf(scope, "SDCC_CParam"), "Misc");
}
Actions SetCflags(const SettingScope&, const std::string& value) {
  return SetText(kCompilerTab, CompilerDialog::kMisc, value);
}
std::string ReadAsflags(const SettingScope& scope) {
  return Attribute(SectionOf(scope, "SDCC_AsmParam"), "Misc");
}
Actions SetAsflags(const SettingScope&, const std::string& value) {
  return SetText(kAssemblerTab, AssemblerDialog::kMisc, value);
}

const std::vector<const char*> kStandards = {"c89", "sdcc89", "c99", "sdcc99"};
const std::vector<const char*> kGoals = {"size", "speed", "default", "debug"};

std::string ReadStd(const SettingScope& scope) {
  // Without a stored CStd, the project shows index 1 (sdcc89) and a file or group shows 4
  // (inherit).
  const char* fallback = AtProject(scope) ? "1" : "4";
  int index = std::atoi(Attribute(SectionOf(scope, "SDCC_CParam"), "CStd", fallback).c_str());
  return NameAt(index, WithInherit(scope, kStandards), "");
}
Actions SetStd(const SettingScope& scope, const std::string& value) {
  int index = IndexOf("std", value, WithInherit(scope, kStandards));
  // The standard is chosen by index, so kStandards must keep the page's order.
  return {{"tab", kCompilerTab}, {"choose", Id(CompilerDialog::kStandard) + "=" + std::to_string(index)}};
}

std::string ReadOptimize(const SettingScope& scope) {
  // Without a stored Opt, the project shows 3 (debug) and a file or group shows 4 (inherit).
  const char* fallback = AtProject(scope) ? "3" : "4";
  int goal = std::atoi(Attribute(SectionOf(scope, "SDCC_CParam"), "Opt", fallback).c_str());
  if (goal == -1) goal = 2;  // the page shows a goal never chosen as the default one
  return NameAt(goal, WithInherit(scope, kGoals), "");
}
Actions SetOptimize(const SettingScope& scope, const std::string& value) {
  int index = IndexOf("optimize", value, WithInherit(scope, kGoals));
  return {{"tab", kCompilerTab}, {"choose", Id(CompilerDialog::kGoal) + "=" + std::to_string(index)}};
}

// ---- folder and file lists, edited in the path list dialog --------------------------------

// The stored list as the dialog splits it: at "|" when there is one, else at ";".
std::vector<std::string> StoredList(const std::string& text) {
  // An empty text gives no items rather than one empty item, so EditList clicks Delete for no row.
  if (text.empty()) return {};
  return Split(text, text.find('|') != std::string::npos ? '|' : ';');
}

// Empty items, as a final separator leaves, are dropped: "inc;;drivers;" reads as "inc;drivers".
std::string ReadableList(const std::string& stored) {
  std::vector<std::string> items;
  for (const std::string& item : StoredList(stored)) {
    if (!item.empty()) items.push_back(item);
  }
  return Join(items, ";");
}

// Empties the dialog's list, then adds every item as a user types it in.
Actions EditList(const char* key, const char* tab, int button, const std::string& stored,
                 const std::string& value) {
  // A stored list that holds a | is split there when it is read, so such a name would come back in
  // pieces.
  if (value.find('|') != std::string::npos) Refuse(key, value, "a name with | cannot be listed");
  Actions actions = {{"tab", tab}, {"click", Id(button)}};
  // One Delete on the first row for each stored item empties the list. Empty items are counted
  // too, as StoredList keeps them.
  for (size_t i = 0; i < StoredList(stored).size(); ++i) {
    actions.push_back({"choose", Id(PathListDialog::kIdList) + "=0"});
    actions.push_back({"click", "Delete"});
  }
  // For each non-empty item, New opens a row, the name is typed and Return commits it. The final
  // ok closes the dialog.
  for (const std::string& item : Split(value, ';')) {
    if (item.empty()) continue;
    actions.push_back({"click", "New"});
    actions.push_back({"type", Id(PathListDialog::kIdList) + "=" + Terminal(item)});
    actions.push_back({"key", Id(PathListDialog::kIdList) + "=Return"});
  }
  actions.push_back({"ok", ""});
  return actions;
}

std::string ReadInclude(const SettingScope& scope) {
  return ReadableList(Attribute(SectionOf(scope, SourceSection(scope)), "Inc"));
}
Actions SetInclude(const SettingScope& scope, const std::string& value) {
  int button = OnAssemblerPage(scope) ? AssemblerDialog::kIncludeButton
                                       : CompilerDialog::kIncludeButton;
  return EditList("include", SourcePageTab(scope), button,
                  Attribute(SectionOf(scope, SourceSection(scope)), "Inc"), value);
}

std::string ReadLibPath(const SettingScope& scope) {
  return ReadableList(Attribute(ConfigurationSection(scope, "SDCC_Linker"), "Path"));
}
Actions SetLibPath(const SettingScope& scope, const std::string& value) {
  return EditList("lib-path", kLinkTab, LinkerDialog::kLibraryFoldersButton,
                  Attribute(ConfigurationSection(scope, "SDCC_Linker"), "Path"), value);
}
std::string ReadLibs(const SettingScope& scope) {
  return ReadableList(Attribute(ConfigurationSection(scope, "SDCC_Linker"), "LibFile"));
}
Actions SetLibs(const SettingScope& scope, const std::string& value) {
  return EditList("libs", kLinkTab, LinkerDialog::kLibraryFilesButton,
                  Attribute(ConfigurationSection(scope, "SDCC_Linker"), "LibFile"), value);
}

std::string ReadLdflags(const SettingScope& scope) {
  return Attribute(ConfigurationSection(scope, "SDCC_Linker"), "Misc");
}
Actions SetLdflags(const SettingScope&, const std::string& value) {
  return SetText(kLinkTab, LinkerDialog::kMisc, value);
}

// ---- target page ---------------------------------------------------------------------------

const std::vector<const char*> kModels = {"small", "medium", "large", "flat24"};

std::string ReadModel(const SettingScope& scope) {
  // DSTType is the index of the model in the page's list; an unknown one reads as empty.
  return NameAt(std::atoi(Attribute(scope.configuration, "DSTType", "0").c_str()), kModels, "");
}
Actions SetModel(const SettingScope&, const std::string& value) {
  int index = IndexOf("model", value, kModels);
  return {{"tab", kTargetTab}, {"choose", Id(TargetDialog::kDataModel) + "=" + std::to_string(index)}};
}

// %.10g drops trailing zeros: a stored 24.000000 reads as 24, while 11.0592 stays as it is.
std::string ShortNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// A whole text read as a number; nullopt when anything else is in it.
std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so any rest, as in "12MHz", makes the text
  // no number.
  if (*end != '\0') return std::nullopt;
  return value;
}

std::string ReadClock(const SettingScope& scope) {
  std::string stored = Attribute(scope.configuration, "CLK");
  std::optional<double> mhz = Number(stored);
  return mhz ? ShortNumber(*mhz) : stored;
}
Actions SetClock(const SettingScope&, const std::string& value) {
  std::optional<double> mhz = Number(value);
  // The page silently keeps the old clock for one above 1000 MHz.
  if (!mhz || !(*mhz > 0) || *mhz > 1000) {
    Refuse("clock", value, "takes the clock in MHz, a number above 0 and at most 1000 (11.0592)");
  }
  return {{"tab", kTargetTab},
          {"clear", Id(TargetDialog::kClock)},
          {"type", Id(TargetDialog::kClock) + "=" + value},
          {"leave", Id(TargetDialog::kClock)}};
}

// The page's address fields let through decimal digits, or hexadecimal ones after "0x".
std::optional<uint32_t> Address(const std::string& text) {
  // A hexadecimal text needs a digit after "0x"; "0x" alone and an empty text are no address.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  size_t digits = hex ? 2 : 0;
  // Texts longer than twelve characters are refused before any digit is checked.
  if (text.size() == digits || text.size() > 12) return std::nullopt;
  for (size_t i = digits; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!(hex ? std::isxdigit(c) : std::isdigit(c))) return std::nullopt;
  }
  return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

// CodeSTR and DataSTR hold three "start,length" pairs joined by "#", "-1" for an empty field.
std::string ReadRegions(const std::string& stored) {
  std::vector<std::string> regions;
  for (const std::string& pair : Split(stored, '#')) {
    std::vector<std::string> fields = Split(pair, ',');
    // resize(2) lets a pair with a missing field read with an empty one: "0" reads as "0,", and
    // "0,-1" also reads as "0,".
    fields.resize(2);
    for (std::string& field : fields) {
      if (field == "-1") field.clear();
    }
    // An empty region between set ones keeps its place, and empty ones at the end are dropped:
    // "0x0000,0x8000#-1,-1#0x9000,4096" reads as "0x0000,0x8000;;0x9000,4096".
    regions.push_back(fields[0].empty() && fields[1].empty() ? "" : fields[0] + "," + fields[1]);
  }
  while (!regions.empty() && regions.back().empty()) regions.pop_back();
  return Join(regions, ";");
}

struct Region {
  // start and length are typed into the page as the user wrote them; first and size are their
  // numbers, used for the checks.
  std::string start, length;  // as given; both empty for a region not used
  uint32_t first = 0, size = 0;
};

std::vector<Region> ParseRegions(const char* key, const std::string& value) {
  std::vector<std::string> parts = Split(value, ';');
  // More than three parts is refused; fewer leave the remaining regions unused.
  if (parts.size() > 3) Refuse(key, value, "the page has three regions; give at most three START,LENGTH");
  std::vector<Region> regions(3);
  for (size_t i = 0; i < parts.size(); ++i) {
    // An empty part, as in "0,0x800;;0x9000,16", leaves its region unused; SetRegions clears its
    // fields.
    if (parts[i].empty()) continue;
    std::vector<std::string> fields = Split(parts[i], ',');
    // Each part needs exactly one comma; "0,1,2" and "0x10" are refused.
    std::optional<uint32_t> start = fields.size() == 2 ? Address(fields[0]) : std::nullopt;
    std::optional<uint32_t> length = fields.size() == 2 ? Address(fields[1]) : std::nullopt;
    if (!start || !length) {
      Refuse(key, value, "each region is START,LENGTH in decimal or 0x hexadecimal, regions "
                         "separated by ;");
    }
    // The sum is taken in 64 bits, so a large length cannot wrap past the check. 0xFF00 plus 0x100
    // is 65536 and is refused; 0xFF00 plus 0xFF is accepted.
    if (uint64_t{*start} + *length > 65535) {
      Refuse(key, value, "region " + parts[i] + " does not end within 65535, the page's limit");
    }
    regions[i] = {fields[0], fields[1], *start, *length};
  }
  return regions;
}

// first: the target page's first region row of the kind, 0 for code, 3 for external data.
Actions SetRegions(int first, const std::vector<Region>& regions) {
  // All three rows are cleared and left, so regions not given end up empty. A field is typed only
  // when it has text.
  Actions actions = {{"tab", kTargetTab}};
  for (int i = 0; i < 3; ++i) {
    const std::string texts[2] = {regions[i].start, regions[i].length};
    for (int j = 0; j < 2; ++j) {
      // Rows 0 to 2 of kRegionIds are the code regions and rows 3 to 5 the external data ones,
      // each row holding the ids of its start and length fields.
      std::string field = Id(TargetDialog::kRegionIds[first + i][j]);
      actions.push_back({"clear", field});
      if (!texts[j].empty()) actions.push_back({"type", field + "=" + texts[j]});
      actions.push_back({"leave", field});
    }
  }
  return actions;
}

std::string ReadCode(const SettingScope& scope) {
  return ReadRegions(Attribute(scope.configuration, "CodeSTR"));
}
Actions SetCode(const SettingScope&, const std::string& value) {
  return SetRegions(0, ParseRegions("code", value));
}

std::string ReadXdata(const SettingScope& scope) {
  return ReadRegions(Attribute(scope.configuration, "DataSTR"));
}
Actions SetXdata(const SettingScope&, const std::string& value) {
  std::vector<Region> regions = ParseRegions("xdata", value);
  // External data regions must not overlap; the page checks one pair, every pair is wrong.
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      const Region& low = regions[a];
      const Region& high = regions[b];
      // Unused regions and regions of length 0 overlap nothing. Since size is above 0 past this
      // point, size - 1 cannot wrap.
      if (low.start.empty() || high.start.empty() || low.size == 0 || high.size == 0) continue;
      // Last addresses are inclusive: 0x8000,0x800 ends at 0x87FF, so 0x87FF,16 overlaps it and
      // 0x8800,16 does not.
      uint32_t low_last = low.first + low.size - 1, high_last = high.first + high.size - 1;
      if (low.first <= high_last && high.first <= low_last) {
        // Regions are numbered from 0 in the message.
        Refuse("xdata", value, "region " + std::to_string(b) + " overlaps region " + std::to_string(a));
      }
    }
  }
  return SetRegions(3, regions);
}

// ---- output page ---------------------------------------------------------------------------

// OutName is "0," + folder + "\" + name, the folder relative to the project's (".\Debug").
std::string StoredOutput(const SettingScope& scope) {
  std::string name = Attribute(ConfigurationSection(scope, "SDCC_Output"), "OutName");
  // Drops the leading "0,"; a text shorter than that gives no output.
  return name.size() >= 2 ? name.substr(2) : "";
}

std::string ReadOutput(const SettingScope& scope) {
  std::string stored = StoredOutput(scope);
  size_t slash = os::LastSeparator(stored);
  if (slash == std::string::npos) return stored;
  std::string folder = stored.substr(0, slash), name = stored.substr(slash + 1);
  // A folder with a drive letter is absolute and is converted as a whole; any other folder is
  // relative to the project's.
  if (folder.size() > 1 && folder[1] == ':') {
    folder = os::ToPosixPath(folder);
  } else {
    if (folder == ".") folder.clear();
    // ".\Debug" becomes "Debug", and "." alone becomes empty, so the name then stands by itself.
    if (folder.rfind(".\\", 0) == 0) folder.erase(0, 2);
    // The second byte of a two-byte GBK character may be that of "\\"; it stays.
    for (size_t i = 0; i < folder.size(); ++i) {
      unsigned char byte = static_cast<unsigned char>(folder[i]);
      if (byte >= 0x81 && byte <= 0xFE) {
        ++i;
      } else if (folder[i] == '\\') {
        folder[i] = '/';
      }
    }
  }
  // For example, ".\Debug\blink" reads as "Debug/blink".
  return folder.empty() ? name : folder + "/" + name;
}

Actions SetOutput(const SettingScope& scope, const std::string& value) {
  size_t slash = value.rfind('/');
  std::string folder = slash == std::string::npos ? "" : value.substr(0, slash);
  std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
  // Only the text after the last / is the name. It must not be empty, must hold no separator that
  // os::LastSeparator finds, and may be at most 260 characters long.
  if (name.empty() || os::LastSeparator(name) != std::string::npos || name.size() > 260) {
    Refuse("output", value, "takes FOLDER/NAME or NAME (the output's name without extension, "
                            "the folder relative to the project's)");
  }
  Actions actions = {{"tab", kOutputTab}};
  if (slash != std::string::npos) {
    // The folder is picked in the folder browser, which the page answers with a path
    // relative to the project folder.
    std::string absolute = folder.empty() ? "/" : folder[0] == '/' ? folder
                                                  : scope.project_folder + "\\" + folder;
    // The answer is queued before the click that opens the folder browser, and it is the reply the
    // browser gets.
    actions.push_back({"answer", Terminal(absolute)});
    actions.push_back({"click", Id(OutputDialog::kChooseFolder)});
  }
  actions.push_back({"clear", Id(OutputDialog::kName)});
  actions.push_back({"type", Id(OutputDialog::kName) + "=" + Terminal(name)});
  return actions;
}

std::string ReadType(const SettingScope& scope) {
  // Any OutType other than "0" reads as library.
  return Attribute(ConfigurationSection(scope, "SDCC_Output"), "OutType", "0") == "0" ? "program"
                                                                                     : "library";
}
Actions SetType(const SettingScope&, const std::string& value) {
  int index = IndexOf("type", value, {"program", "library"});
  return {{"tab", kOutputTab}, {"click", Id(index == 0 ? OutputDialog::kExecutable : OutputDialog::kLibrary)}};
}

std::string ReadFormat(const SettingScope& scope) {
  return Attribute(ConfigurationSection(scope, "SDCC_Output"), "OutFormat", "0") == "0" ? "none"
                                                                                       : "hex";
}
Actions SetFormat(const SettingScope&, const std::string& value) {
  int index = IndexOf("format", value, {"none", "hex"});
  return {{"tab", kOutputTab}, {"choose", Id(OutputDialog::kFormat) + "=" + std::to_string(index)}};
}

std::string ReadDebugInfo(const SettingScope& scope) {
  return Attribute(ConfigurationSection(scope, "SDCC_Output"), "DBGInfo", "0") == "0" ? "off" : "on";
}
Actions SetDebugInfo(const SettingScope& scope, const std::string& value) {
  // IndexOf only serves to refuse anything but on and off.
  IndexOf("debug-info", value, {"on", "off"});
  // The box toggles with each click, so it is clicked only when the stored state differs; a
  // matching value gives no actions.
  if (value == ReadDebugInfo(scope)) return {};
  return {{"tab", kOutputTab}, {"click", Id(OutputDialog::kDebugInfo)}};
}

// ---- user commands -------------------------------------------------------------------------

struct UserCommand {
  bool enabled = false;
  std::string command;
};

// "%d,<%s>#%d,<%s>", or the older "%d,(%s)#%d,(%s)"; what does not parse stays off and empty.
std::vector<UserCommand> ParseUserCommands(const std::string& stored) {
  // Both entries always come back: "1,<make>#0,<>" gives make switched on and an empty entry
  // switched off.
  std::vector<UserCommand> commands(2);
  // Any > in the text selects the angled form. This is why SetUserCommands refuses commands that
  // contain >.
  bool angled = stored.find('>') != std::string::npos;
  char open = angled ? '<' : '(', close = angled ? '>' : ')';
  size_t at = 0;
  for (int i = 0; i < 2; ++i) {
    size_t comma = stored.find(',', at);
    if (comma == std::string::npos) break;
    // Any non-zero flag counts as on.
    commands[i].enabled = std::atoi(stored.substr(at, comma - at).c_str()) != 0;
    if (comma + 1 >= stored.size() || stored[comma + 1] != open) break;
    size_t end = stored.find(close, comma + 2);
    if (end == std::string::npos) break;
    commands[i].command = stored.substr(comma + 2, end - comma - 2);
    at = end + 2;  // past the close and the "#"
  }
  return commands;
}

std::string ReadUserCommands(const SettingScope& scope, const UserCommandControls& controls) {
  std::vector<UserCommand> commands =
      ParseUserCommands(Attribute(ConfigurationSection(scope, "SDCC_User"), controls.key));
  std::vector<std::string> shown;
  // A command that is off reads as empty even though its text stays stored. Empty commands at the
  // end are dropped, so "0,<a>#1,<b>" reads as ";b".
  for (const UserCommand& command : commands) shown.push_back(command.enabled ? command.command : "");
  while (!shown.empty() && shown.back().empty()) shown.pop_back();
  return Join(shown, ";");
}

Actions SetUserCommands(const char* key, const SettingScope& scope,
                        const UserCommandControls& controls, const std::string& value) {
  std::vector<std::string> wanted = Split(value, ';');
  if (wanted.size() > 2) Refuse(key, value, "the page holds two commands; separate them with ;");
  // Missing entries become empty, so a single command such as "make" turns the second one off.
  wanted.resize(2);
  std::vector<UserCommand> present =
      ParseUserCommands(Attribute(ConfigurationSection(scope, "SDCC_User"), controls.key));
  Actions actions = {{"tab", kUserTab}};
  for (int i = 0; i < 2; ++i) {
    if (wanted[i].find('>') != std::string::npos || wanted[i].size() > 254) {
      Refuse(key, value, "a command holds at most 254 characters and no >");
    }
    bool enable = !wanted[i].empty();
    // An empty command only turns the entry off; its text stays for the next time.
    if (enable != present[i].enabled) actions.push_back({"click", Id(UserDialog::kCheckIds[controls.first_row + i])});
    // The text is typed only when the command is on and differs from the stored one; an unchanged
    // command gives no actions.
    if (enable && wanted[i] != present[i].command) {
      actions.push_back({"clear", Id(UserDialog::kEditIds[controls.first_row + i])});
      actions.push_back(
          {"type", Id(UserDialog::kEditIds[controls.first_row + i]) + "=" + Terminal(wanted[i])});
    }
  }
  return actions;
}

std::string ReadPreCompile(const SettingScope& scope) { return ReadUserCommands(scope, kPreCompile); }
std::string ReadPreBuild(const SettingScope& scope) { return ReadUserCommands(scope, kPreBuild); }
std::string ReadPostBuild(const SettingScope& scope) { return ReadUserCommands(scope, kPostBuild); }
Actions SetPreCompile(const SettingScope& scope, const std::string& value) {
  return SetUserCommands("pre-compile", scope, kPreCompile, value);
}
Actions SetPreBuild(const SettingScope& scope, const std::string& value) {
  return SetUserCommands("pre-build", scope, kPreBuild, value);
}
Actions SetPostBuild(const SettingScope& scope, const std::string& value) {
  return SetUserCommands("post-build", scope, kPostBuild, value);
}

// ---- device ---------------------------------------------------------------------------------

std::string ReadDevice(const SettingScope& scope) {
  std::string vendor = Attribute(scope.configuration, "VENDOR");
  std::string name = Attribute(scope.configuration, "DEVICE");
  // Without a DEVICE there is no device, whatever VENDOR holds.
  return name.empty() ? "" : vendor + "/" + name;
}
Actions SetDevice(const SettingScope&, const std::string& value) {
  size_t slash = value.find('/');
  // Vendor and name must both be non-empty. The split is at the first /, so a name may itself
  // contain /.
  if (slash == std::string::npos || slash == 0 || slash + 1 == value.size()) {
    Refuse("device", value, "takes VENDOR/NAME as pravex devices lists them (Atmel/AT89C52)");
  }
  return {{"tab", kDeviceTab},
          {"choose", Id(kVendorList) + "=" + Terminal(value.substr(0, slash))},
          {"choose", Id(kDeviceList) + "=" + Terminal(value.substr(slash + 1))}};
}

// ---- file and group properties ------------------------------------------------------------

const std::vector<const char*> kThreeStates = {"off", "on", "inherit"};

// The sheet gives a file or group without the section "as the enclosing level" for both.
int ThreeState(const SettingScope& scope, const char* key) {
  const XmlNode* section = SectionOf(scope, "SDCC_FileCfg");
  if (section == nullptr) return 2;
  return std::atoi(Attribute(section, key, "0").c_str());
}

// A three-state box goes unchecked, checked, indeterminate with each click.
Actions SetThreeState(const char* key, const char* attribute, int box, const SettingScope& scope,
                      const std::string& value) {
  int wanted = IndexOf(key, value, kThreeStates);
  int present = ThreeState(scope, attribute);
  // A stored state outside 0 to 2 counts as off, the first state of the box.
  if (present < 0 || present > 2) present = 0;
  Actions actions = {{"tab", kFileTab}};
  // The clicks needed to cycle forward from present to wanted, modulo 3: going from on (1) to off
  // (0) takes (0 - 1 + 3) % 3 = 2 clicks, passing through inherit.
  for (int clicks = (wanted - present + 3) % 3; clicks > 0; --clicks) {
    actions.push_back({"click", Id(box)});
  }
  return actions;
}

std::string ReadInBuild(const SettingScope& scope) {
  return NameAt(ThreeState(scope, "IncBld"), kThreeStates, "");
}
Actions SetInBuild(const SettingScope& scope, const std::string& value) {
  return SetThreeState("in-build", "IncBld", FileConfigDialog::kIncludeInBuild, scope, value);
}
std::string ReadOwnSettings(const SettingScope& scope) {
  return NameAt(ThreeState(scope, "UseLocl"), kThreeStates, "");
}
Actions SetOwnSettings(const SettingScope& scope, const std::string& value) {
  return SetThreeState("own-settings", "UseLocl", FileConfigDialog::kUseOwnSettings, scope, value);
}

// The scope named in the error messages of FindSettingKey.
const char* ScopeName(Kind kind) {
  switch (kind) {
    case Kind::kProject: return "the project";
    case Kind::kGroup: return "a file group";
    case Kind::kCSource: return "a C file";
    case Kind::kAsmSource: return "an assembler file";
    case Kind::kOtherFile: return "a file that is not compiled";
  }
  return "";
}

}  // namespace

// FileType 1 and 3 are compiled as C and 2 as assembler. Any other type, 0 included, is a file
// that is not compiled.
SettingScopeKind ScopeOfFile(const XmlNode& file) {
  int32_t type = 0;
  file.GetAttributeInt("FileType", &type);
  if (type == 1 || type == 3) return Kind::kCSource;
  if (type == 2) return Kind::kAsmSource;
  return Kind::kOtherFile;
}

const std::vector<SettingKey>& SettingKeys() {
  // KeysOf and the key table in the help keep this order.
  static const std::vector<SettingKey> keys = {
      {"device", "VENDOR/NAME from pravex devices", kProject, ReadDevice, SetDevice},
      {"model", "small, medium, large, flat24 (flat24 on DS80C390/400 parts)", kProject,
       ReadModel, SetModel},
      {"clock", "MHz, above 0 and at most 1000", kProject, ReadClock, SetClock},
      {"code", "up to three START,LENGTH code regions separated by ;", kProject, ReadCode, SetCode},
      {"xdata", "up to three START,LENGTH external RAM regions separated by ;", kProject,
       ReadXdata, SetXdata},
      {"output", "FOLDER/NAME or NAME, the folder relative to the project's", kProject,
       ReadOutput, SetOutput},
      {"type", "program, library", kProject, ReadType, SetType},
      {"format", "none, hex", kProject, ReadFormat, SetFormat},
      {"debug-info", "on, off", kProject, ReadDebugInfo, SetDebugInfo},
      {"include", "folders separated by ;", kProject | kGroup | kC | kAsm, ReadInclude, SetInclude},
      {"define", "names of letters, digits, _, $ and . separated by blanks",
       kProject | kGroup | kC | kAsm, ReadDefine, SetDefine},
      {"std", "c89, sdcc89, c99, sdcc99 (inherit for a file or group)", kProject | kGroup | kC,
       ReadStd, SetStd},
      {"optimize", "size, speed, default, debug (inherit for a file or group)",
       kProject | kGroup | kC, ReadOptimize, SetOptimize},
      {"cflags", "further switches of the C compiler", kProject | kGroup | kC, ReadCflags,
       SetCflags},
      {"asflags", "further switches of the assembler", kProject | kGroup | kAsm, ReadAsflags,
       SetAsflags},
      {"lib-path", "library folders separated by ;", kProject, ReadLibPath, SetLibPath},
      {"libs", "library files separated by ;", kProject, ReadLibs, SetLibs},
      {"ldflags", "further switches of the linker", kProject, ReadLdflags, SetLdflags},
      {"pre-compile", "up to two commands separated by ; (empty: off)", kProject, ReadPreCompile,
       SetPreCompile},
      {"pre-build", "up to two commands separated by ; (empty: off)", kProject, ReadPreBuild,
       SetPreBuild},
      {"post-build", "up to two commands separated by ; (empty: off)", kProject, ReadPostBuild,
       SetPostBuild},
      {"in-build", "on, off, inherit", kElements, ReadInBuild, SetInBuild},
      {"own-settings", "on, off, inherit", kElements, ReadOwnSettings, SetOwnSettings},
  };
  return keys;
}

std::vector<const SettingKey*> KeysOf(const SettingScope& scope) {
  std::vector<const SettingKey*> keys;
  for (const SettingKey& key : SettingKeys()) {
    // The key is kept when its scope set holds this scope's bit.
    if (key.scopes & Bit(scope.kind)) keys.push_back(&key);
  }
  return keys;
}

// Searches every key, not only this scope's. A key that belongs elsewhere gets a message saying
// where: a key with the project bit tells the user to drop --file and --group, and any other key
// tells them to give one.
const SettingKey& FindSettingKey(const std::string& name, const SettingScope& scope) {
  std::vector<std::string> here;
  for (const SettingKey* key : KeysOf(scope)) here.push_back(key->name);
  for (const SettingKey& key : SettingKeys()) {
    if (name != key.name) continue;
    if (key.scopes & Bit(scope.kind)) return key;
    std::string where = (key.scopes & kProject) ? "of the project (drop --file and --group)"
                                                : "of a file or group (give --file or --group)";
    throw CommandError(name + " is not a setting of " + ScopeName(scope.kind) + " but " + where +
                       "; the keys here are " + Join(here, ", "));
  }
  // The message lists the keys that are valid for this scope.
  throw CommandError("unknown key " + name + "; the keys of " + ScopeName(scope.kind) + " are " +
                     Join(here, ", "));
}

bool HoldsValue(const SettingKey& key, const SettingScope& scope, const std::string& value) {
  std::string present = key.read(scope);
  // Compares the text first. clock also compares as a number, so "24.0" holds when the clock reads
  // 24.
  if (present == value) return true;
  if (std::string(key.name) == "clock") {
    std::optional<double> a = Number(present), b = Number(value);
    return a && b && *a == *b;
  }
  return false;
}

}  // namespace cli
