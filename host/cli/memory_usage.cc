/*
 * Turns the linker's .mem report into byte counts and prints them against a part's limits.
 * ParseMemoryFile reads line by line: it counts the used cells of the internal RAM map and takes
 * the Size column of the external RAM and code rows under "Other memory". FormatMemoryUse prints a
 * MemoryUse against MemoryLimits through Line and Percent. RegionsLength adds up the lengths of a
 * target page region list.
 */
#include "host/cli/memory_usage.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace cli {
namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The Size column of a row of "Other memory": the number before the last one (Max).
std::optional<uint32_t> SizeOfRow(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) words.push_back(word);
  // Size is the word before the last one (Max): "EXTERNAL RAM 0x0001 0x0064 100 65536" gives 100.
  if (words.size() < 2) return std::nullopt;
  const std::string& size = words[words.size() - 2];
  char* end = nullptr;
  unsigned long value = std::strtoul(size.c_str(), &end, 10);
  // A Size that is not all decimal digits, such as a hexadecimal address, is not taken.
  if (size.empty() || *end != '\0') return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::string Percent(uint32_t used, uint32_t limit) {
  char text[32];
  // Line calls this only with a non-zero limit; 2048 of 8192 gives "25.0%", and a use above the
  // limit gives more than 100%.
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * used / limit);
  return text;
}

std::string Line(const char* name, uint32_t used, uint32_t limit) {
  char text[160];
  if (limit == 0) {
    std::snprintf(text, sizeof text, "  %-13s%6u bytes, limit unknown\n", name, used);
  } else {
    std::snprintf(text, sizeof text, "  %-13s%6u of %u bytes  %s%s\n", name, used, limit,
                  Percent(used, limit).c_str(), used > limit ? "  more than there is" : "");
  }
  return text;
}

}  // namespace

std::optional<MemoryUse> ParseMemoryFile(const std::string& text) {
  MemoryUse use;
  bool layout = false, code = false;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A row of the internal RAM map: "0x00:|0|0|a|I|S|...|", one cell a byte; the stack
    // and free cells are not in use.
    if (StartsWith(line, "0x") && line.find(":|") != std::string::npos) {
      layout = true;
      // Cells sit at every second character after ":|", so the bars between them are skipped; in
      // "0x00:|0|0|a|" the cells are 0, 0 and a.
      for (size_t i = line.find(":|") + 2; i < line.size(); i += 2) {
        char cell = line[i];
        // Register banks, data, bits and idata count. Stack cells and cells shown as blank or dot
        // do not, so the test file's rows give 30.
        if (cell != 'S' && cell != ' ' && cell != '.' && cell != '|') ++use.internal_ram;
      }
      continue;
    }
    std::string name = line.substr(line.find_first_not_of(' ') == std::string::npos
                                       ? line.size()
                                       : line.find_first_not_of(' '));
    if (StartsWith(name, "PAGED EXT. RAM") || StartsWith(name, "EXTERNAL RAM")) {
      // Paged and unpaged external RAM add up: 4 + 100 gives 104. A row whose Size cannot be read
      // adds 0.
      use.external_ram += SizeOfRow(line).value_or(0);
    } else if (StartsWith(name, "ROM/EPROM/FLASH")) {
      std::optional<uint32_t> size = SizeOfRow(line);
      // The code row must carry a readable Size for the text to count as a .mem file.
      code = size.has_value();
      use.code = size.value_or(0);
    }
  }
  // A text needs both the RAM map and a code row; a map file without them gives nullopt.
  if (!layout || !code) return std::nullopt;
  return use;
}

std::string FormatMemoryUse(const MemoryUse& use, const MemoryLimits& limits) {
  std::string text = "Memory use:\n";
  text += Line("code", use.code, limits.code);
  text += Line("internal RAM", use.internal_ram, limits.internal_ram);
  if (use.external_ram > 0 || limits.external_ram > 0) {
    text += Line("external RAM", use.external_ram, limits.external_ram);
  }
  return text;
}

uint32_t RegionsLength(const std::string& stored) {
  uint32_t total = 0;
  std::istringstream stream(stored);
  for (std::string region; std::getline(stream, region, '#');) {
    size_t comma = region.find(',');
    if (comma == std::string::npos) continue;
    std::string start = region.substr(0, comma), length = region.substr(comma + 1);
    if (start.empty() || length.empty() || start == "-1" || length == "-1") continue;
    // Base 0 reads 0x hexadecimal as well as decimal: "0x0000,0x8000#-1,-1#0x9000,4096" adds
    // 0x8000 and 4096 for 0x9000.
    total += static_cast<uint32_t>(std::strtoul(length.c_str(), nullptr, 0));
  }
  return total;
}

}  // namespace cli
