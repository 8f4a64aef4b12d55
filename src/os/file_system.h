// Files and folders as the plug-in sees them. RealFileSystem() is the system's; tests use
// MemoryFileSystem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os {

enum class CreateFolderResult { kCreated, kAlreadyExists, kFailed };

// All paths are in Windows form or relative to the current folder.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool Exists(const std::string& path) = 0;  // file or folder
  virtual bool IsFolder(const std::string& path) = 0;
  virtual int64_t Size(const std::string& path) = 0;           // -1 when missing
  // In the finest unit the system keeps (nanoseconds since the epoch on POSIX), so that two
  // writes within one second still come in order; -1 when missing. Only the order counts.
  virtual int64_t LastWriteTime(const std::string& path) = 0;
  virtual bool Delete(const std::string& path) = 0;            // files only
  // Replaces an existing target; across devices the file is copied and the source deleted.
  // A file moved onto itself is kept.
  virtual bool Move(const std::string& from, const std::string& to) = 0;
  // One level, as the system's folder creation: the parent must exist.
  virtual CreateFolderResult CreateFolder(const std::string& path) = 0;
  // "Z:\p\Debug\*.mem" -> the name (without folder) of the first matching file, nullopt when
  // none matches. Wildcards * and ? are allowed in the last component only.
  virtual std::optional<std::string> FindFirst(const std::string& pattern) = 0;
  // Names of the entries (files and folders, without "." and ".."), sorted.
  virtual std::vector<std::string> ListFolder(const std::string& path) = 0;
  virtual std::string CurrentFolder() = 0;  // Windows form
  virtual bool SetCurrentFolder(const std::string& path) = 0;
  virtual bool ReadFile(const std::string& path, std::string* contents) = 0;
  virtual bool WriteFile(const std::string& path, const std::string& contents) = 0;
  // The full path of what `path` names, with the symbolic links of its existing folders
  // resolved (a link as the last component is kept: deleting it deletes the link). The
  // default knows no links and resolves by name.
  virtual std::string Canonical(const std::string& path);
};

// The system's file system (process-wide).
FileSystem& RealFileSystem();

// Matches a name against a pattern with the wildcards * (any run) and ? (one character).
bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace os
