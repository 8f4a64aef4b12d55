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
  int exit_code = -1;      // 128 + signal number when the program was killed
  bool timed_out = false;  // stopped because it ran past its time limit
  bool cancelled = false;  // stopped (or never started) because the run was cancelled
  std::string output;      // stdout and stderr together, untouched
};

// Splits command_line, maps the Windows-form paths inside its arguments to POSIX, starts the
// program (searched on PATH when it names no folder) in working_folder (Windows form; empty =
// current) in a process group of its own, and waits for it. Waiting ends when the program
// ends: output that a background child of it still holds open is not waited for. A program
// that runs longer than timeout_seconds (0: the limit SetProcessTimeout set, which is none
// at first) is stopped with its whole group. Safe to call from several threads at once.
ProcessResult RunProcess(std::string_view command_line, std::string_view working_folder,
                         double timeout_seconds = 0);

// The time limit of every run that names none; 0 or less: no limit.
void SetProcessTimeout(double seconds);

// Stops every running program of this copy of the platform layer (with its process group)
// and refuses to start new ones until ResetCancel. Safe to call from a signal handler.
void CancelProcesses();
bool ProcessesCancelled();
void ResetCancel();

// The argument list RunProcess would start (program first), exposed for tests and for
// printing what is run.
std::vector<std::string> MapCommandLine(std::string_view command_line,
                                        std::string_view working_folder);

}  // namespace os
