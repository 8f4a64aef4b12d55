// Starting tools: Windows command lines run as POSIX processes, never through a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

// Splits a command line as the system's command-line splitter does: the program name ends at
// its closing quote or the first blank; later arguments follow the quote and backslash rules.
std::vector<std::string> SplitCommandLine(std::string_view command_line);

struct ProcessResult {
  bool started = false;
  int exit_code = -1;  // 128 + signal number when the program was killed
  std::string output;  // stdout and stderr together, untouched
};

// Splits command_line, maps the Windows-form paths inside its arguments to POSIX, starts the
// program with execvp in working_folder (Windows form; empty = current) and waits for it.
ProcessResult RunProcess(std::string_view command_line, std::string_view working_folder);

// The argument list RunProcess would start (program first), exposed for tests and for
// printing what is run.
std::vector<std::string> MapCommandLine(std::string_view command_line,
                                        std::string_view working_folder);

}  // namespace os
