// A scratch folder under /tmp for the tests of this folder, removed afterwards; the process's
// current folder is restored too, since some tests change it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "os/paths.h"

namespace os {

class TestFolder {
 public:
  TestFolder() : saved_(std::filesystem::current_path()) {
    char name[] = "/tmp/pravex-os-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~TestFolder() {
    std::filesystem::current_path(saved_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& posix() const { return path_; }
  // The Windows form of a name inside the folder.
  std::string Win(const std::string& name = "") const {
    return ToWindowsPath(path_) + (name.empty() ? "" : "\\" + name);
  }
  void Write(const std::string& name, const std::string& contents) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << contents;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path saved_;
  std::string path_;
};

}  // namespace os
