// The translation of tool output, with the patterns the build uses.
#include <cstddef>
#include <cstdint>

#include "builder/message_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  pravex::TranslateToolOutput(reinterpret_cast<const char*>(data), static_cast<int32_t>(size),
                              "C:\\work\\proj");
  return 0;
}
