// The memory usage part of the linker's ".mem" file, framed in the build output.
#include <string>

#include "os/file_system.h"
#include "builder/builder.h"

int32_t Builder::ShowMemorySummary(const std::string& path) {
  std::string contents;
  if (!fs->ReadFile(path, &contents)) return 0;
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
  size_t from = at >= 4 ? at - 4 : 0;
  Print("\r\n %s", std::string(54, '=').c_str());
  Print("%s", text.c_str() + from);
  Print("\r\n %s\r\n", std::string(55, '=').c_str());
  return 1;
}
