/*
 * Takes over the host's output sink and turns the plug-in's GBK text into terminal lines. The
 * static observers reach the one live instance through `current`, which the constructor sets and
 * the destructor clears. Raw tool output waits in pending_raw_, coming from the session's
 * tool-output observer or, for the assembler, from the process observer. If the plug-in's next
 * write is a translation of it, the raw lines are printed instead, with paths made relative to the
 * current folder and coloured by severity. Other lines get a "[n/N]" count, the elapsed time or a
 * colour. With ide_output no observers are installed and the text passes through unchanged.
 */
#include "host/cli/terminal_output.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/app/host_session.h"
#include "host/app/host_slots.h"
#include "host/cli/tool_messages.h"
#include "os/encoding.h"

namespace cli {
namespace {

// Only one TerminalOutput can be served at a time; a second one would replace this pointer.
TerminalOutput* current = nullptr;  // the make library's observer is a plain function

double Now() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

const char kRed[] = "\033[1;31m";
const char kYellow[] = "\033[1;33m";
const char kGreen[] = "\033[1;32m";

bool IsAssembler(const std::string& command) {
  return command.find("sdas8051") != std::string::npos || command.find("asx8051") != std::string::npos;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// NO_COLOR counts only when it is set to a non-empty value. Piped output is never coloured.
bool WantColour(bool no_color_flag) {
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color_flag || (no_color != nullptr && no_color[0] != '\0')) return false;
  return ::isatty(STDOUT_FILENO) != 0;
}

TerminalOutput::TerminalOutput(host::HostSession* session, TerminalOptions options)
    : session_(session), options_(std::move(options)), started_(Now()) {
  current = this;
  // Tool output reaches us as GBK, like every text inside; so are the folders it is put in.
  options_.project_folder = os::Utf8ToGbk(options_.project_folder);
  options_.current_folder = os::Utf8ToGbk(options_.current_folder);
  host::SetOutputSink([this](std::string_view gbk) { Write(gbk); });
  // In ide_output mode only the sink is installed; pending_raw_ then never fills, and Format
  // returns the text unchanged.
  if (options_.ide_output) return;
  session_->ObserveToolOutput(&TerminalOutput::ObserveRaw);
  session_->ObservePlan(&TerminalOutput::ObservePlan);
  // The plug-in assembles through the host itself.
  host::SetProcessObserver([this](const std::string& command, const std::string& output) {
    // Only non-empty assembler output replaces the pending raw text; other commands leave it
    // alone.
    if (IsAssembler(command) && !output.empty()) pending_raw_ = output;
  });
}

// Detaches every observer before `current` is cleared, so no callback runs against a destroyed
// object.
TerminalOutput::~TerminalOutput() {
  session_->ObserveToolOutput(nullptr);
  session_->ObservePlan(nullptr);
  host::SetProcessObserver(nullptr);
  host::SetOutputSink(nullptr);
  current = nullptr;
}

// A null text clears the pending raw output, so a stale compile cannot be matched against later
// text.
void TerminalOutput::ObserveRaw(const char* text, int32_t length) {
  if (current == nullptr) return;
  if (text == nullptr) {
    current->pending_raw_.clear();
  } else {
    current->pending_raw_.assign(text, static_cast<size_t>(length));
  }
}

// The sources that are out of date, not all of the project's: one edited file compiles [1/1].
void TerminalOutput::ObservePlan(int32_t sources) {
  if (current != nullptr) current->options_.sources = sources;
}

// A line is left unpainted when colour is off, no colour is given or the line is empty.
std::string TerminalOutput::Paint(const std::string& line, const char* colour) const {
  if (!options_.colour || colour == nullptr || line.empty()) return line;
  return colour + line + "\033[0m";
}

// Only lines ending in '\n' are printed; text after the last newline is dropped.
std::string TerminalOutput::FormatRaw(const std::string& raw) {
  std::string text;
  size_t start = 0;
  for (size_t end = raw.find('\n'); end != std::string::npos; end = raw.find('\n', start)) {
    std::string line = raw.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    line = TerminalFormOf(line, options_.project_folder, options_.current_folder);
    Severity severity = SeverityOf(line);
    text += Paint(line, severity == Severity::kError     ? kRed
                        : severity == Severity::kWarning ? kYellow
                                                         : nullptr) +
            "\n";
  }
  return text;
}

// The plug-in's own lines: a count on the Compiling lines, the time on the result line.
std::string TerminalOutput::FormatOwnLine(const std::string& line) {
  // The count includes the current file: with sources 2, a third Compiling line gives compiled_ 3
  // and total max(2, 3) = 3, printing "[3/3]".
  if ((StartsWith(line, "Compiling ") || StartsWith(line, "Assembling ")) &&
      line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0) {
    ++compiled_;
    int total = std::max(options_.sources, compiled_);
    return "[" + std::to_string(compiled_) + "/" + std::to_string(total) + "] " + line;
  }
  // The result line must carry both counts and one of three known shapes, so an ordinary message
  // that mentions "error(s)" is not timed.
  if (line.find(" error(s), ") != std::string::npos && line.find(" warning(s)") != std::string::npos &&
      (StartsWith(line, "result: ") || StartsWith(line, "Create ") ||
       line.find(" created - ") != std::string::npos)) {
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, " (%.2f s)", Now() - started_);
    // Red if the error count is not 0, else yellow if the warning count is not 0, else green.
    bool errors = line.find(" 0 error(s)") == std::string::npos;
    bool warnings = line.find(" 0 warning(s)") == std::string::npos;
    return Paint(line + elapsed, errors ? kRed : warnings ? kYellow : kGreen);
  }
  if (line == "Target not created") return Paint(line, kRed);
  return line;
}

std::string TerminalOutput::Format(std::string_view gbk) {
  std::string text(gbk);
  if (options_.ide_output) return text;
  // The pending raw text is used for one matching write only and is cleared even when it is moved.
  if (!pending_raw_.empty() && IsTranslationOf(pending_raw_, text)) {
    std::string raw = std::move(pending_raw_);
    pending_raw_.clear();
    return FormatRaw(raw);
  }
  std::string result;
  size_t start = 0;
  // The loop also runs at start == size, so text ending in '\n' yields a final empty piece with
  // nothing appended after it; the output keeps the input's line ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    bool last = end == std::string::npos;
    std::string line = text.substr(start, last ? std::string::npos : end - start);
    // A "\r\n" end is restored as it was, so only the text between line ends changes.
    bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    result += FormatOwnLine(line);
    if (last) break;
    result += cr ? "\r\n" : "\n";
    start = end + 1;
  }
  return result;
}

// plugin_text_ keeps the unformatted text for counting errors, while the terminal gets the
// formatted form.
void TerminalOutput::Write(std::string_view gbk) {
  plugin_text_ += gbk;
  host::PrintToTerminal(Format(gbk));
}

}  // namespace cli
