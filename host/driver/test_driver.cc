// Debug drivers for testing the plug-in's driver settings: each answers the two queries as
// it was built to (ANSWERS: 12 the block query and the record query, 2 only the record query,
// 0 neither) and, asked for its settings, writes back what it was given, so a test sees it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "abi/export.h"
#include "abi/interface.h"

#ifndef ANSWERS
#define ANSWERS 0
#endif

namespace {

std::string& Calls() {
  static std::string calls;
  return calls;
}

void Write(const std::string& text, char* buffer, size_t size) {
  size_t length = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

}  // namespace

extern "C" PRAVEX_EXPORT int32_t DllUv3Cap(int32_t code, void* data) {
  Calls() += std::to_string(code) + ";";
  switch (code) {
    case kDriverQueryBlock:
      return ANSWERS == 12 ? kDriverIsForSdcc : 0;
    case kDriverQueryRecord:
      return ANSWERS == 12 || ANSWERS == 2 ? kDriverIsForSdcc : 0;
    case kDriverSetupBlock: {
      auto* block = static_cast<unsigned char*>(data);
      const char* path = nullptr;
      std::memcpy(&path, block + kDriverBlockProjectPath, sizeof path);
      std::string seen = "block old=" + std::string(reinterpret_cast<char*>(block + kDriverBlockText)) +
                         " path=" + (path ? path : "(null)") +
                         " 5072=" + reinterpret_cast<char*>(block + kDriverBlockText5072) +
                         " 5136=" + reinterpret_cast<char*>(block + kDriverBlockText5136) +
                         " calls=" + Calls();
      Write(seen, reinterpret_cast<char*>(block + kDriverBlockText), kDriverBlockTextSize);
      return 1;
    }
    case kDriverSetupRecord: {
      auto* record = static_cast<DriverSetupRecord*>(data);
      char numbers[64];
      std::snprintf(numbers, sizeof numbers, " value1=%d size=%d words=%d,%d module=%s",
                    record->host_value1, record->buffer_size, record->zero4, record->zero6,
                    record->module != nullptr ? "yes" : "no");
      std::string seen = "record old=" + std::string(record->settings) + " name=" +
                         record->library_name + numbers + " calls=" + Calls();
      Write(seen, record->settings, static_cast<size_t>(record->buffer_size));
      return 1;
    }
    default:
      return 0;
  }
}
