/*
 * Reads a linker memory file and prints its text, from four characters before "Stack starts" to
 * the end, between two rules of '='.
 */
#include "builder/memory_summary.h"

#include "builder/build_log.h"
#include "os/file_system.h"

int32_t MemorySummary::Show(const std::string& path) {
  std::string contents;
  if (!fs_.ReadFile(path, &contents)) return 0;
  // Read as text: every line ends in "\r\n" in the output, whatever the file used.
  std::string text;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\r\n";
    start = end + 1;
  }
  size_t at = text.find("Stack starts");
  if (at == std::string::npos) return 1;
  // Four characters before the heading are included, or the text from its start when fewer precede
  // it.
  size_t from = at >= 4 ? at - 4 : 0;
  log_.Print("\r\n %s", std::string(54, '=').c_str());
  log_.Print("%s", text.c_str() + from);
  log_.Print("\r\n %s\r\n", std::string(55, '=').c_str());
  return 1;
}
