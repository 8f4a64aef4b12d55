// What a build run prints on the terminal. By default tool messages appear in the tool's own
// words with "path:line:" relative to the current folder, the Compiling lines carry an
// "[n/N]" count, the result line the elapsed time, and errors and warnings are coloured on
// a terminal; the plug-in's counting and its own lines are untouched. With ide_output the
// plug-in's text is printed exactly as the host's output window would get it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {
class HostSession;
}

namespace cli {

struct TerminalOptions {
  bool ide_output = false;
  bool colour = false;
  std::string project_folder;  // POSIX: where the tools run, what their names are relative to
  std::string current_folder;  // POSIX: what the printed names are relative to
  int sources = 0;             // the N of "[n/N]" until the build says how many it compiles
};

// Colours when standard output is a terminal, unless --no-color or NO_COLOR says otherwise.
bool WantColour(bool no_color_flag);

class TerminalOutput {
 public:
  // Takes over the host's output for the life of the object.
  TerminalOutput(host::HostSession* session, TerminalOptions options);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Everything the plug-in wrote, in its own form (for the count of errors a compile had).
  const std::string& plugin_text() const { return plugin_text_; }

  // The plug-in's text for the terminal, for tests.
  std::string Format(std::string_view gbk);

 private:
  static void ObserveRaw(const char* text, int32_t length);
  static void ObservePlan(int32_t sources);
  void Write(std::string_view gbk);
  std::string Paint(const std::string& line, const char* colour) const;
  std::string FormatRaw(const std::string& raw);
  std::string FormatOwnLine(const std::string& line);

  host::HostSession* session_;
  TerminalOptions options_;
  double started_;
  int compiled_ = 0;
  std::string pending_raw_;
  std::string plugin_text_;
};

}  // namespace cli
