/*
 * Assembles the switches for the 8051 assembler from a layered project tree. Settings are gathered
 * nearest level first: the File's own SDCC_AsmParam, then, in build form, each ancestor's
 * SDCC_AsmParam and then the configuration's. A flag keeps the first value any level gives it,
 * while definitions, include folders and Misc text pile up in that same order. The text is then
 * laid out as definitions, flag switches, listing switches, include switches and the Misc text
 * last.
 */
#include "cmdline/assembler_options.h"

#include <cstdio>
#include <cstring>

#include "cmdline/compiler_options.h"
#include "cmdline/option_text.h"
#include "abi/xml_node.h"

namespace {

// 2 marks a flag that no level has set yet.
struct AssemblerChoices {
  int flags[4] = {2, 2, 2, 2};
  std::string definitions;
  std::string includes;
  std::string further;
};

void GatherLevel(const XmlNode* section, AssemblerChoices* choices) {
  if (section == nullptr) return;
  cmdline::GatherDefinitionsAndIncludes(section, &choices->definitions, &choices->includes);
  // A Misc of exactly one blank counts as unset. Any other value, even an empty one, is joined to
  // earlier ones with one blank.
  if (const char* misc = section->GetAttribute("Misc");
      misc != nullptr && std::strcmp(misc, " ") != 0) {
    if (!choices->further.empty()) choices->further += ' ';
    choices->further += misc;
  }
  if (const char* language = section->GetAttribute("Language")) {
    int v[4];
    // Only the values sscanf read are applied, so "1,0" sets the first two flags and leaves the
    // others open for outer levels.
    int read = std::sscanf(language, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
    for (int i = 0; i < read; ++i) {
      if (choices->flags[i] == 2) choices->flags[i] = v[i];
    }
  }
}

const char* const kFlagSwitches[4] = {" -j", " -g", " -a", " -p"};

}  // namespace

std::string BuildAssemblerOptions(const ProjectDefaults& defaults, const XmlNode* output_section,
                                  const XmlNode* start_or_list, const XmlNode* own_asmparam,
                                  const XmlNode* configuration) {
  AssemblerChoices choices;
  GatherLevel(own_asmparam, &choices);
  if (configuration != nullptr) {
    for (const XmlNode* level = start_or_list != nullptr ? start_or_list->parent() : nullptr;
         level != nullptr; level = level->parent()) {
      GatherLevel(level->FindChild("SDCC_AsmParam"), &choices);
    }
    GatherLevel(configuration->FindChild("SDCC_AsmParam"), &choices);
  }

  std::string options = DefinitionSwitches(choices.definitions);
  for (int i = 0; i < 4; ++i) {
    if (choices.flags[i] == 1) options += kFlagSwitches[i];
  }

  const XmlNode* list =
      configuration != nullptr ? configuration->FindChild("SDCC_List") : start_or_list;
  const char* asm_listing = list != nullptr ? list->GetAttribute("Asm") : nullptr;
  // Listing switches need a first value of 1. The second value picks -d, -q or -x, and a value
  // such as 9 picks none, so "1" alone adds nothing.
  int v[5] = {-1, -1, -1, -1, -1};  // unread values choose nothing
  if (asm_listing != nullptr &&
      std::sscanf(asm_listing, "%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4]) >= 1 &&
      v[0] == 1) {
    switch (v[1]) {
      case 0: options += " -d"; break;
      case 1: options += " -q"; break;
      case 2: options += " -x"; break;
      default: break;
    }
    if (v[2] == 1) options += " -l";
    if (v[3] == 1) {
      options += " -o";
      const XmlNode* output =
          configuration != nullptr ? configuration->FindChild("SDCC_Output") : output_section;
      int32_t debug_info = output ? output->GetAttributeInt("DBGInfo", 0) : 0;
      if (debug_info == 1) options += " -c";
    }
    if (v[4] == 1) options += " -s";
  }

  options += IncludeSwitches(defaults, choices.includes);
  if (!choices.further.empty()) options += " " + choices.further;
  return options;
}
