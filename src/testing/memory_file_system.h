// A FileSystem in memory for tests: files and folders with settable times, its own current
// folder (starting at "Z:\"), case-sensitive names as on POSIX. Every drive root exists.
// Times are plain ticks of the test's choosing; only their order means anything.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "os/file_system.h"

namespace os {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  // Test set-up; missing parent folders are created.
  void AddFile(const std::string& path, const std::string& contents, int64_t time = 0);
  void AddFolder(const std::string& path);
  void SetTime(const std::string& path, int64_t seconds);
  // The time WriteFile stamps on the files it writes (the clock of this file system).
  void SetNow(int64_t seconds) { now_ = seconds; }

  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  int64_t Size(const std::string& path) override;
  int64_t LastWriteTime(const std::string& path) override;
  bool Delete(const std::string& path) override;
  bool Move(const std::string& from, const std::string& to) override;
  CreateFolderResult CreateFolder(const std::string& path) override;
  std::optional<std::string> FindFirst(const std::string& pattern) override;
  std::vector<std::string> ListFolder(const std::string& path) override;
  std::string CurrentFolder() override { return current_; }
  bool SetCurrentFolder(const std::string& path) override;
  bool ReadFile(const std::string& path, std::string* contents) override;
  bool WriteFile(const std::string& path, const std::string& contents) override;

 private:
  struct Entry {
    bool folder = false;
    std::string contents;
    int64_t time = 0;
  };
  std::string Key(const std::string& path) const;
  const Entry* Find(const std::string& key) const;
  bool ParentIsFolder(const std::string& key) const;

  std::map<std::string, Entry> entries_;  // full Windows-form path -> entry
  std::string current_ = "Z:\\";
  int64_t now_ = 0;
};

}  // namespace os
