/*
 * Runs the commands a user entered for a build step and shows what they print. RunUserCommands
 * reads the step's attribute, which holds two flag and command pairs, and parses it with sscanf.
 * For each pair whose flag is 1, RunOne writes a "User Command #n:" line through the host, then
 * turns the text into a command line with cmdline::UserCommandLine and runs it through
 * host->RunProcess into an 8000-byte buffer. A nonzero status shows the captured output, zero
 * shows the exit code as an error, and a negative status shows nothing more. Each Run…Commands
 * entry point passes its own key.
 */
#include "cmdline/user_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cmdline/option_text.h"
#include "os/file_system.h"
#include "abi/interface.h"
#include "abi/xml_node.h"

namespace {

constexpr size_t kCommandBufferSize = 2048;
constexpr int32_t kOutputBufferSize = 8000;

void WriteLine(Host* host, const std::string& text) { host->WriteOutput(text.c_str()); }

void RunOne(Host* host, int number, std::string command) {
  // The command is kept in a buffer of fixed size; longer texts are cut.
  if (command.size() > kCommandBufferSize - 1) command.resize(kCommandBufferSize - 1);
  // The announcement is written before the run, so it still appears when the run fails or reports
  // nothing.
  WriteLine(host, cmdline::Format("User Command #%d:%s\r\n", number, command.c_str()));

  std::string command_line = cmdline::UserCommandLine(command);
  std::vector<char> output(kOutputBufferSize, '\0');
  int32_t result = 0;
  int32_t status = host->RunProcess(command_line.c_str(), nullptr, output.data(),
                                    kOutputBufferSize, &result);
  // A negative status ends the command silently; only its announcement was written.
  if (status < 0) return;
  if (status != 0) {
    // The host may fill every byte, so the last one is forced to end the text: at most 7999
    // characters are written.
    output.back() = '\0';
    WriteLine(host, output.data());
  } else {
    // With status 0, `result` carries the exit code rather than a length.
    WriteLine(host,
              cmdline::Format("--- Error: User command terminated,Exit code = %d\n", result));
  }
}

// The text of a "%[^>]" field, without the "<" that opens it.
std::string CommandText(const char* field) {
  return field[0] == '<' ? std::string(field + 1) : std::string(field);
}

}  // namespace

namespace cmdline {

std::string UserCommandLine(const std::string& command) {
  std::string line;
  bool quoted = !command.empty() && command.front() == '"';
  // Only unquoted text that is empty or names an existing file is wrapped, so "" becomes "\"\""
  // while "tool -q" stays as typed. The quoted form keeps at most 2045 bytes so that, with both
  // quotes, it still fits in 2047.
  if (!quoted && (command.empty() || os::RealFileSystem().Exists(command))) {
    // A program path with blanks must reach the splitter as one piece.
    line = "\"" + command.substr(0, kCommandBufferSize - 3) + "\"";
  } else {
    line = command.substr(0, kCommandBufferSize - 1);
  }
  return line;
}

}  // namespace cmdline

void RunUserCommands(const ProjectDefaults& defaults, const XmlNode* user_section,
                     const char* key) {
  // A missing section, key or attribute runs nothing and writes nothing.
  if (user_section == nullptr || key == nullptr) return;
  const char* value = user_section->GetAttribute(key);
  if (value == nullptr) return;

  // Each field is at most as long as the whole value, so these buffers cannot overflow.
  size_t size = std::string(value).size() + 1;
  std::vector<char> first(size, '\0');
  std::vector<char> second(size, '\0');
  int first_flag = 0;
  int second_flag = 0;
  // All four conversions must succeed. "1,<a>b>#1,<c>" stops at 'b' after two conversions, so
  // neither command runs. A field is read up to its first '>', so an empty pair still parses as
  // "<".
  if (std::sscanf(value, "%d,%[^>]>#%d,%[^>]>", &first_flag, first.data(), &second_flag,
                  second.data()) != 4) {
    return;
  }
  Host* host = defaults.host;
  // The host is checked only after a successful parse; with no host nothing is announced.
  if (host == nullptr) return;
  // Any flag other than 1 skips its command, and the second command runs whatever became of the
  // first.
  if (first_flag == 1) RunOne(host, 1, CommandText(first.data()));
  if (second_flag == 1) RunOne(host, 2, CommandText(second.data()));
}

void RunBeforeCompileCommands(const ProjectDefaults& d, const XmlNode* user_section) {
  RunUserCommands(d, user_section, "BfC");
}

void RunBeforeBuildCommands(const ProjectDefaults& d, const XmlNode* user_section) {
  RunUserCommands(d, user_section, "BfB");
}

void RunAfterBuildCommands(const ProjectDefaults& d, const XmlNode* user_section) {
  RunUserCommands(d, user_section, "AfB");
}
