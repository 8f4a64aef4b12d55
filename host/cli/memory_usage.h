// Memory use of a linked program against what the part offers: read from the linker's memory
// file (.mem) and compared with the target page's regions or the device database's limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

struct MemoryUse {
  uint32_t code = 0;          // bytes of code memory (ROM/EPROM/FLASH)
  uint32_t internal_ram = 0;  // bytes of internal RAM other than the stack
  uint32_t external_ram = 0;  // bytes of external RAM, paged included
};

// The use the linker's .mem file reports; nullopt for a text that is not one.
std::optional<MemoryUse> ParseMemoryFile(const std::string& text);

// A limit of 0 is unknown.
struct MemoryLimits {
  uint32_t code = 0;
  uint32_t internal_ram = 0;
  uint32_t external_ram = 0;
};

// The lines printed after a link: each kind of memory with its use as a percentage of the
// limit, where the limit is known.
std::string FormatMemoryUse(const MemoryUse& use, const MemoryLimits& limits);

// The total length of the regions of a target page key (CodeSTR, DataSTR: "start,length#..."
// with -1 for a field not set); 0 when no region is set.
uint32_t RegionsLength(const std::string& stored);

}  // namespace cli
