/*
 * Builds the sdcc command-line text, along with the definition and include switches the assembler
 * shares. The device and memory-model switches come first. Settings are then gathered nearest
 * level first, from the file's own SDCC_CParam, each ancestor of start and the configuration, and
 * each value is kept from the first level that sets it. After definitions, include folders, the C
 * standard and language switches come the optimisation goal and flags, the Misc text and, for a
 * program with debug info, --debug.
 */
#include "cmdline/compiler_options.h"

#include <cstdio>

#include "cmdline/option_text.h"
#include "abi/xml_node.h"

namespace {

// Values still at their start value (4 for choices, 2 for flags) are open for the next level.
struct CompilerChoices {
  int c_standard = 4;
  int goal = 4;
  int language[9] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
  int opt_flags[7] = {2, 2, 2, 2, 2, 2, 2};
  std::string definitions;
  std::string includes;
  std::string further;
};

// Unlike the assembler's join, each non-empty Misc is followed by one blank, so further ends with
// a blank whenever any level gave one.
void GatherLevel(const XmlNode* section, CompilerChoices* choices) {
  if (section == nullptr) return;
  cmdline::GatherDefinitionsAndIncludes(section, &choices->definitions, &choices->includes);
  if (const char* misc = section->GetAttribute("Misc"); misc != nullptr && *misc != '\0') {
    choices->further += misc;
    choices->further += ' ';
  }
  if (const char* cstd = section->GetAttribute("CStd")) {
    int value = 0;
    if (std::sscanf(cstd, "%d", &value) == 1 && choices->c_standard == 4) {
      choices->c_standard = value;
    }
  }
  if (const char* language = section->GetAttribute("Language")) {
    int v[9];
    int read = std::sscanf(language, "%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3],
                           &v[4], &v[5], &v[6], &v[7], &v[8]);
    for (int i = 0; i < read; ++i) {
      if (choices->language[i] == 2) choices->language[i] = v[i];
    }
  }
  if (const char* opt = section->GetAttribute("Opt")) {
    int v[8];
    int read = std::sscanf(opt, "%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4],
                           &v[5], &v[6], &v[7]);
    // The first Opt value is the goal and the rest shift down one slot, so "3,1" sets goal 3 and
    // the --nooverlay flag.
    if (read >= 1 && choices->goal == 4) choices->goal = v[0];
    for (int i = 1; i < read; ++i) {
      if (choices->opt_flags[i - 1] == 2) choices->opt_flags[i - 1] = v[i];
    }
  }
}

const char* const kLanguageSwitches[9] = {
    " --less-pedantic",  " --Werror",        " --short-is-8bits",
    " --funsigned-char", " --fdollars-in-identifiers", " --int-long-reent",
    " --stack-auto",     " --nostdinc",      " --xram-movc"};

const char* const kOptimisationSwitches[7] = {" --nooverlay",      " --nogcse",
                                              " --nolabelopt",     " --noloopreverse",
                                              " --no-peep",        " --noinvariant",
                                              " --noinduction"};

}  // namespace

// Each blank-separated piece of the gathered text becomes " -D" plus the piece; empty pieces are
// skipped, so "A  B" gives " -DA -DB".
std::string DefinitionSwitches(const std::string& gathered) {
  std::string result;
  for (const std::string& piece : cmdline::SplitAt(gathered, ' ')) {
    if (!piece.empty()) result += " -D" + piece;
  }
  return result;
}

std::string IncludeSwitches(const ProjectDefaults& defaults, const std::string& gathered) {
  const std::string& toolchain = defaults.include_paths;
  std::string text = toolchain;
  if (!text.empty()) text += '|';
  text += gathered;

  std::vector<std::string> folders;
  // Two cases. With a folder after the first "|", the tool-chain folders come first and every
  // gathered level follows, so "a;b" with "grp|" gives a, b, grp. Otherwise the one trailing "|"
  // is dropped and the rest is split at ";", so "a;b" with nothing gathered gives a, b.
  size_t bar = text.empty() ? std::string::npos : text.find('|');
  if (bar != std::string::npos && bar + 1 < text.size()) {
    // The tool-chain text is split at its ";" here too: kept whole it would reach sdcc as
    // one folder named "a;b", which does not exist.
    if (!toolchain.empty()) folders = cmdline::SplitAt(toolchain, ';');
    std::vector<std::string> levels = cmdline::SplitAt(gathered, '|');
    levels.pop_back();  // the text after the last "|" is not a folder
    folders.insert(folders.end(), levels.begin(), levels.end());
  } else {
    if (!text.empty()) text.pop_back();
    folders = cmdline::SplitAt(text, ';');
  }

  std::string result;
  for (const std::string& folder : folders) {
    // An empty folder would reach sdcc as a bare -I that swallows the next switch.
    if (folder.empty()) continue;
    result += " -I\"" + cmdline::DoubleTrailingBackslash(folder) + "\"";
  }
  return result;
}

std::string BuildCompilerOptions(const ProjectDefaults& defaults, const XmlNode* start,
                                 const XmlNode* own_cparam, const XmlNode* output_section,
                                 const XmlNode* configuration, int32_t* goal) {
  std::string options;
  // Family 1 gives -mds390 and family 2 gives -mds400; any other value falls back to -mmcs51.
  switch (defaults.DeviceFamily()) {
    case 1: options += " -mds390"; break;
    case 2: options += " -mds400"; break;
    default: options += " -mmcs51"; break;
  }

  const XmlNode* model_source = configuration != nullptr ? configuration : start;
  options += cmdline::ModelSwitch(model_source);

  CompilerChoices choices;
  GatherLevel(own_cparam, &choices);
  for (const XmlNode* level = start != nullptr ? start->parent() : nullptr; level != nullptr;
       level = level->parent()) {
    GatherLevel(level->FindChild("SDCC_CParam"), &choices);
  }
  if (configuration != nullptr) GatherLevel(configuration->FindChild("SDCC_CParam"), &choices);

  std::string definitions = DefinitionSwitches(choices.definitions);
  // DefinitionSwitches and IncludeSwitches each already begin with a blank, so two blanks stand
  // before the first -D and before the first -I.
  if (!definitions.empty()) options += " " + definitions;
  std::string includes = IncludeSwitches(defaults, choices.includes);
  if (!includes.empty()) options += " " + includes;

  switch (choices.c_standard) {
    case 0: options += " --std-c89"; break;
    case 1: options += " --std-sdcc89"; break;
    case 2: options += " --std-c99"; break;
    case 3: options += " --std-sdcc99"; break;
    default: break;
  }
  for (int i = 0; i < 9; ++i) {
    if (choices.language[i] == 1) options += kLanguageSwitches[i];
  }

  // The goal is reported as gathered, 4 when no level set one, before the debug goal rewrites the
  // flags.
  if (goal != nullptr) *goal = choices.goal;
  switch (choices.goal) {
    case 0: options += " --opt-code-size"; break;
    case 1: options += " --opt-code-speed"; break;
    // This overrides even flags that a level set to 0.
    case 3:
      // Debug builds switch every optimisation off.
      for (int& flag : choices.opt_flags) flag = 1;
      break;
    default: break;
  }
  for (int i = 0; i < 7; ++i) {
    if (choices.opt_flags[i] == 1) options += kOptimisationSwitches[i];
  }

  // Added with a leading blank even when no level gave any Misc text.
  options += " " + choices.further;

  const XmlNode* output =
      configuration != nullptr ? configuration->FindChild("SDCC_Output") : output_section;
  if (output != nullptr) {
    int32_t out_type = output->GetAttributeInt("OutType", 0);
    int32_t debug_info = output->GetAttributeInt("DBGInfo", 0);
    // Only a program (OutType 0) with DBGInfo 1 gets --debug, and it is followed by a trailing
    // blank.
    if (out_type == 0 && debug_info == 1) options += " --debug ";
  }
  return options;
}
