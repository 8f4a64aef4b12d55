// compile_commands.json for clangd from the exact sdcc command lines of a project's sources.
// clangd does not know sdcc's switches nor its keywords, so each sdcc command becomes a clang
// command with the same include folders and definitions, the tool chain's system headers,
// sdcc's predefined macros for the chosen model, and definitions that turn sdcc's keywords
// into plain C clang reads.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct CompileEntry {
  std::string directory;               // POSIX, absolute
  std::string file;                    // POSIX, absolute
  std::vector<std::string> arguments;  // the clang command, program first
};

// The include folders (-I), definitions (-D, -U) and the --std-* switch of a mapped sdcc
// argument list (program first), in their order, as clang switches. Whatever else sdcc
// takes is left out.
std::vector<std::string> ClangSwitchesOf(const std::vector<std::string>& sdcc_arguments);

// The definitions that let clang read sdcc's keywords (__sfr, __sbit, __at, __xdata,
// __interrupt, ...).
const std::vector<std::string>& KeywordShims();

// From the text "sdcc -E -dM" prints: the -D switches of sdcc's own macros (SDCC, __SDCC_*),
// the ones that name the model and the tool chain. The C standard's macros are clang's own.
std::vector<std::string> SdccMacroSwitches(const std::string& macro_listing);

// The JSON text of the entries.
std::string CompileCommandsJson(const std::vector<CompileEntry>& entries);

}  // namespace cli
