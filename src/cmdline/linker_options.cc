/*
 * Builds the switch text for the sdcc link step from the configuration, its SDCC_Linker section
 * and its SDCC_Output section. BuildLinkerOptions appends in a fixed order: memory model, standard
 * library and warnings, memory layout, stack and data locations, segment names, output format,
 * library folders, the free Misc text and the library files. MemoryLayout chooses between the
 * configuration's target ranges and the linker page's own values by UseDef. Numbers that are not
 * set read as -1 and leave their switch out; the rest are printed in hexadecimal through
 * cmdline::Format.
 */
#include "cmdline/linker_options.h"

#include <cstdio>

#include "cmdline/option_text.h"
#include "abi/xml_node.h"

namespace {

using cmdline::Format;

// Format's %x expects an unsigned value, so the int is converted first; every caller checks its
// value against -1 before passing it.
unsigned Hex(int value) { return static_cast<unsigned>(value); }

// A list holding any "|" is split only at "|", so semicolons stay inside its pieces; otherwise ";"
// separates. For example, "C:\a;b|c" gives "C:\a;b" and "c".
char ListSeparator(const std::string& list) {
  return list.find('|') != std::string::npos ? '|' : ';';
}

// A missing node or key reads as an empty text.
std::string Text(const XmlNode* node, const char* key) {
  const char* value = node != nullptr ? node->GetAttribute(key) : nullptr;
  return value != nullptr ? value : "";
}

// Reads "%i,%i" (or more) into values preset to -1 (not set).
void ReadPair(const std::string& text, int* first, int* second) {
  *first = -1;
  *second = -1;
  // sscanf stops at the first field it cannot convert and leaves the later values at -1. %i takes
  // 0x for hex and a leading 0 for octal, so "32768,010" gives 32768 and 8.
  std::sscanf(text.c_str(), "%i,%i", first, second);
}

// The first start,length pair of a "%i,%i#%i,%i#%i,%i" range text that is fully set.
bool FirstSetRange(const std::string& text, int* start, int* length) {
  // Values after the first mismatch stay -1, because sscanf stops there.
  int v[6] = {-1, -1, -1, -1, -1, -1};
  std::sscanf(text.c_str(), "%i,%i#%i,%i#%i,%i", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  for (int pair = 0; pair < 3; ++pair) {
    // A pair counts only when both values are set. "-1,-1#0x4000,0x4000#0,0x100" yields
    // 0x4000,0x4000 from the second pair, while "0,-1#-1,5#-1,-1" has no complete pair and returns
    // false.
    if (v[2 * pair] != -1 && v[2 * pair + 1] != -1) {
      *start = v[2 * pair];
      *length = v[2 * pair + 1];
      return true;
    }
  }
  return false;
}

std::string MemoryLayout(const XmlNode* configuration, const XmlNode* linker, int xram_start,
                         int xram_size) {
  std::string options;
  int32_t use_target = linker ? linker->GetAttributeInt("UseDef", 0) : 0;
  // With UseDef 1, the configuration's code range and its data range (as xram) are used, and Ram's
  // first two values and Code are ignored.
  if (use_target == 1) {
    int start = -1;
    int length = -1;
    if (FirstSetRange(Text(configuration, "CodeSTR"), &start, &length)) {
      options += Format(" --code-loc 0x%x --code-size 0x%x", Hex(start), Hex(length));
    }
    if (FirstSetRange(Text(configuration, "DataSTR"), &start, &length)) {
      options += Format(" --xram-loc 0x%x --xram-size 0x%x", Hex(start), Hex(length));
    }
    return options;
  }
  // The loc text ends with a blank and the size text starts without one. The size therefore needs
  // its own leading blank only when no loc came before it, and a loc without a size leaves a
  // doubled blank before --code-loc.
  if (xram_start != -1) options += Format(" --xram-loc 0x%x ", Hex(xram_start));
  if (xram_size != -1) {
    if (xram_start == -1) options += ' ';
    options += Format("--xram-size 0x%x", Hex(xram_size));
  }
  int code_start = -1;
  int code_size = -1;
  ReadPair(Text(linker, "Code"), &code_start, &code_size);
  if (code_start != -1) options += Format(" --code-loc 0x%x", Hex(code_start));
  if (code_size != -1) options += Format(" --code-size 0x%x", Hex(code_size));
  return options;
}

}  // namespace

std::string SplitList(const std::string& list, const std::string& prefix, char separator) {
  std::string result;
  // An empty list gives no text. Otherwise each piece is quoted and its trailing backslash
  // doubled, so "a.lib;;b.lib;" split at ';' gives " "a.lib" "b.lib"".
  if (list.empty()) return result;
  for (const std::string& piece : cmdline::SplitAt(list, separator)) {
    // An empty piece (a doubled or trailing separator) names nothing; as "" the tool would
    // take it for a file or folder called "".
    if (piece.empty()) continue;
    result += prefix + "\"" + cmdline::DoubleTrailingBackslash(piece) + "\"";
  }
  return result;
}

std::string LibraryFolderSwitches(const std::string& list) {
  return SplitList(list, " --lib-path ", ListSeparator(list));
}

std::string WarningSwitches(const std::string& dwarm) {
  std::string result;
  for (const std::string& piece : cmdline::SplitAt(dwarm, ' ')) {
    // An empty piece (doubled or trailing blank) would leave the switch without a number,
    // and sdcc would take the next switch for it.
    if (!piece.empty()) result += " --disable-warning " + piece;
  }
  return result;
}

std::string BuildLinkerOptions(const ProjectDefaults& /*defaults*/, const XmlNode* configuration,
                               const XmlNode* linker, const XmlNode* output) {
  // A null configuration gives --model-small.
  std::string options = cmdline::ModelSwitch(configuration);

  int32_t no_stdlib = linker ? linker->GetAttributeInt("Lib", 0) : 0;
  if (no_stdlib == 1) options += " --nostdlib";
  options += WarningSwitches(Text(linker, "DWarm"));

  // Ram holds xram start, xram size and iram size. The iram size is applied whether or not UseDef
  // chose the target layout.
  int ram[3] = {-1, -1, -1};
  std::sscanf(Text(linker, "Ram").c_str(), "%i,%i,%i", &ram[0], &ram[1], &ram[2]);
  options += MemoryLayout(configuration, linker, ram[0], ram[1]);
  if (ram[2] != -1) options += Format(" --iram-size 0x%x", Hex(ram[2]));

  int first = -1;
  int second = -1;
  // Xstack holds the xstack location and then the stack location; Data holds the data location and
  // then the idata location. Each ReadPair resets first and second to -1.
  ReadPair(Text(linker, "Xstack"), &first, &second);
  if (first != -1) options += Format(" --xstack-loc 0x%x", Hex(first));
  if (second != -1) options += Format(" --stack-loc 0x%x", Hex(second));
  ReadPair(Text(linker, "Data"), &first, &second);
  if (first != -1) options += Format(" --data-loc 0x%x", Hex(first));
  if (second != -1) options += Format(" --idata-loc 0x%x", Hex(second));

  std::string segments = Text(linker, "Seg");
  // Only the first comma splits, so the constant segment keeps any later commas. A text without a
  // comma, or "," alone, adds nothing.
  if (size_t comma = segments.find(','); comma != std::string::npos) {
    std::string code_segment = segments.substr(0, comma);
    std::string constant_segment = segments.substr(comma + 1);
    if (!code_segment.empty()) options += " --codeseg " + code_segment;
    if (!constant_segment.empty()) options += " --constseg " + constant_segment;
  }

  // Only OutType 0 adds --out-fmt-ihx, together with --debug when DBGInfo is 1, whose trailing
  // blank yields a doubled blank. Other output types and a null output section add neither switch.
  if (output != nullptr) {
    int32_t out_type = output->GetAttributeInt("OutType", 0);
    int32_t debug_info = output->GetAttributeInt("DBGInfo", 0);
    if (out_type == 0) {
      if (debug_info == 1) options += " --debug ";
      options += " --out-fmt-ihx";
    }
  }

  options += LibraryFolderSwitches(Text(linker, "Path"));
  std::string misc = Text(linker, "Misc");
  // Misc is passed through unchanged after one blank.
  if (!misc.empty()) options += " " + misc;
  std::string libraries = Text(linker, "LibFile");
  // Library files are quoted, each prefixed with a single blank, and split the same way as the
  // library folders.
  options += SplitList(libraries, " ", ListSeparator(libraries));
  return options;
}
