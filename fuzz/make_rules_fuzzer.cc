// The compiler's dependency output ("-M").
#include <cstddef>
#include <cstdint>
#include <string>

#include "builder/dependency_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Copying into a std::string keeps embedded NULs; the parse result is discarded.
  build::ParseMakeRule(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
