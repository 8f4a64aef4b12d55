/*
 * Turns sdcc command lines into the parts of a JSON compile database. ClangSwitchesOf keeps
 * include, define and undefine switches and rewrites sdcc's standard switches as -std=.
 * KeywordShims defines sdcc's keywords away or as plain C types, and SdccMacroSwitches turns
 * sdcc's SDCC macros into -D switches. CompileCommandsJson writes the entries as an array of
 * directory, file and arguments objects.
 */
#include "host/cli/compile_database.h"

#include <sstream>

namespace cli {
namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  // rfind from position 0 can only match at the start, so this is a prefix test.
  return text.rfind(prefix, 0) == 0;
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

std::vector<std::string> ClangSwitchesOf(const std::vector<std::string>& sdcc_arguments) {
  std::vector<std::string> switches;
  // Starts at 1, skipping element 0, the compiler itself.
  for (size_t i = 1; i < sdcc_arguments.size(); ++i) {
    const std::string& argument = sdcc_arguments[i];
    for (const char* prefix : {"-I", "-D", "-U"}) {
      if (!StartsWith(argument, prefix)) continue;
      if (argument.size() > 2) {
        switches.push_back(argument);
      } else if (i + 1 < sdcc_arguments.size()) {
        switches.push_back(argument + sdcc_arguments[++i]);
      }
    }
    // sdcc spells the standards --std-c99, --std-sdcc11 (with its extensions), ...
    if (StartsWith(argument, "--std-")) {
      std::string standard = argument.substr(6);
      // --std-sdcc11 gives -std=gnu11; --std-c99 gives -std=c99.
      if (StartsWith(standard, "sdcc")) standard = "gnu" + standard.substr(4);
      switches.push_back("-std=" + standard);
    }
  }
  return switches;
}

const std::vector<std::string>& KeywordShims() {
  static const std::vector<std::string> shims = {
      "-D__sfr=volatile unsigned char",
      "-D__sfr16=volatile unsigned short",
      "-D__sfr32=volatile unsigned long",
      "-D__sbit=volatile _Bool",
      "-D__bit=_Bool",
      "-D__at(address)=",
      "-D__data=",
      "-D__near=",
      "-D__idata=",
      "-D__pdata=",
      "-D__xdata=",
      "-D__far=",
      "-D__code=const",
      "-D__interrupt(number)=",
      "-D__using(bank)=",
      "-D__critical=",
      "-D__reentrant=",
      "-D__naked=",
      "-D__banked=",
      "-D__nonbanked=",
      "-D__trap=",
      "-D__shadowregs=",
      "-D__wparam=",
      "-D__preserves_regs(...)=",
      "-D__sdcccall(number)=",
      "-D__z88dk_fastcall=",
      "-D__z88dk_callee=",
  };
  return shims;
}

std::vector<std::string> SdccMacroSwitches(const std::string& macro_listing) {
  std::vector<std::string> switches;
  std::istringstream lines(macro_listing);
  std::string line;
  while (std::getline(lines, line)) {
    // Drops the carriage return that CRLF listings leave on each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!StartsWith(line, "#define ")) continue;
    std::string rest = line.substr(8);
    size_t blank = rest.find(' ');
    std::string name = rest.substr(0, blank);
    if (name != "SDCC" && !StartsWith(name, "__SDCC")) continue;
    // "#define __SDCC_mcs51 1" gives -D__SDCC_mcs51=1; a line with no value gets 1.
    std::string value = blank == std::string::npos ? "1" : rest.substr(blank + 1);
    switches.push_back("-D" + name + "=" + value);
  }
  return switches;
}

std::string CompileCommandsJson(const std::vector<CompileEntry>& entries) {
  std::string json = "[";
  for (size_t i = 0; i < entries.size(); ++i) {
    const CompileEntry& entry = entries[i];
    json += i == 0 ? "\n" : ",\n";
    json += "  {\n    \"directory\": " + JsonString(entry.directory) + ",\n";
    json += "    \"file\": " + JsonString(entry.file) + ",\n";
    json += "    \"arguments\": [";
    for (size_t a = 0; a < entry.arguments.size(); ++a) {
      json += (a == 0 ? "" : ", ") + JsonString(entry.arguments[a]);
    }
    json += "]\n  }";
  }
  // An empty list gives "[]" followed by a newline.
  return json + (entries.empty() ? "]\n" : "\n]\n");
}

}  // namespace cli
