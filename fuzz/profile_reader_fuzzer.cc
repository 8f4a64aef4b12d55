// Profile (INI) files: the input is the file; every section and key is read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "os/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/pravex-fuzz-profile-" + std::to_string(::getpid()) + ".ini";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  for (const std::string& section : os::GetProfileSections(path)) {
    for (const std::string& key : os::GetProfileKeys(path, section)) {
      os::GetProfileString(path, section, key, "", 16);
    }
  }
  os::GetProfileString(path, "McuDev", "Driver0", "none");
  std::remove(path.c_str());
  return 0;
}
