#include "builder/build_log.h"

#include <cstdio>
#include <vector>

#include "project/host.h"

void BuildLog::Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintList(format, arguments);
  va_end(arguments);
}

void BuildLog::PrintList(const char* format, va_list arguments) {
  if (quiet_) return;
  // Grows past the customary 1024 bytes: a memory summary is often longer, and a cut line
  // would lose its end.
  std::vector<char> buffer(1024);
  for (;;) {
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (length < 0) return;
    if (static_cast<size_t>(length) < buffer.size()) break;
    buffer.resize(static_cast<size_t>(length) + 1);
  }
  host_.WriteOutput(buffer.data());
}
