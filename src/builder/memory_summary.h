// The memory usage part of the linker's ".mem" file, framed in the build output.
#pragma once

#include <cstdint>
#include <string>

class BuildLog;
namespace os {
class FileSystem;
}

class MemorySummary {
 public:
  MemorySummary(os::FileSystem& fs, BuildLog& log) : fs_(fs), log_(log) {}

  // 0 when the file cannot be read; 1 otherwise, also when it holds no summary to show.
  int32_t Show(const std::string& path);

 private:
  os::FileSystem& fs_;
  BuildLog& log_;
};
