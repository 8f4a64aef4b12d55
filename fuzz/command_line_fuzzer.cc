// Splitting a Windows command line and mapping the paths in it; nothing is started.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "os/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  os::SplitCommandLine(line);
  os::MapCommandLine(line, "Z:\\work\\proj");
  return 0;
}
