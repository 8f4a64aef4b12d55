/*
 * This file keeps every file and folder in one ordered map, keyed by the full path resolved
 * against the current folder. Because the map is ordered, a folder's contents are the keys that
 * begin with its key plus a backslash. A drive root is implied rather than stored, apart from
 * "Z:\", which the constructor adds. Key resolves a path, Find looks up a key and falls back to a
 * shared entry for any "X:\" root, and Parent strips the last component. Setup calls (AddFile,
 * AddFolder) create missing parents, but WriteFile, CreateFolder and Move fail unless the parent
 * already exists as a folder.
 */
#include "testing/memory_file_system.h"

#include <algorithm>

#include "os/paths.h"
#include "project/stored_paths.h"

namespace os {
namespace {

// "Z:\a\b" -> "Z:\a"; a drive root has no parent.
std::string Parent(const std::string& key) {
  // A key without a backslash, or a root such as "Z:\", has no parent, so the empty result makes
  // Find return null.
  if (key.find('\\') == std::string::npos || key.size() <= 3) return "";
  const std::string_view folder = PathFolder(key);
  // For "Z:\a", the folder part is "Z:", of size 2, so the root with its backslash, "Z:\", is
  // returned instead.
  return folder.size() == 2 ? key.substr(0, 3) : std::string(folder);
}

bool IsRoot(const std::string& key) { return key.size() == 3 && key[1] == ':'; }

}  // namespace

MemoryFileSystem::MemoryFileSystem() { entries_["Z:\\"].folder = true; }

std::string MemoryFileSystem::Key(const std::string& path) const {
  // An empty path stays empty, so callers can treat an empty key as no path at all.
  return path.empty() ? std::string() : ResolvePath(current_, path);
}

const MemoryFileSystem::Entry* MemoryFileSystem::Find(const std::string& key) const {
  // Static, so the pointer returned for any drive root stays valid after Find returns.
  static const Entry kRoot{true, "", 0};
  if (key.empty()) return nullptr;
  auto it = entries_.find(key);
  if (it != entries_.end()) return &it->second;
  return IsRoot(key) ? &kRoot : nullptr;
}

bool MemoryFileSystem::ParentIsFolder(const std::string& key) const {
  const Entry* parent = Find(Parent(key));
  return parent != nullptr && parent->folder;
}

void MemoryFileSystem::AddFolder(const std::string& path) {
  std::string key = Key(path);
  if (key.empty()) return;
  // Walks up from the key, marking each level a folder and stopping at the drive root; "Z:\a\b"
  // marks "Z:\a\b" and then "Z:\a".
  for (std::string k = key; !k.empty() && !IsRoot(k); k = Parent(k)) entries_[k].folder = true;
}

void MemoryFileSystem::AddFile(const std::string& path, const std::string& contents, int64_t time) {
  std::string key = Key(path);
  if (key.empty() || IsRoot(key)) return;
  std::string parent = Parent(key);
  if (!IsRoot(parent)) AddFolder(parent);
  entries_[key] = Entry{false, contents, time};
}

void MemoryFileSystem::SetTime(const std::string& path, int64_t seconds) {
  auto it = entries_.find(Key(path));
  // Only stored entries can be timed; an unknown path is ignored silently.
  if (it != entries_.end()) it->second.time = seconds;
}

bool MemoryFileSystem::Exists(const std::string& path) { return Find(Key(path)) != nullptr; }

bool MemoryFileSystem::IsFolder(const std::string& path) {
  const Entry* entry = Find(Key(path));
  return entry != nullptr && entry->folder;
}

int64_t MemoryFileSystem::Size(const std::string& path) {
  const Entry* entry = Find(Key(path));
  if (entry == nullptr) return -1;
  // A missing path gives -1 and a folder gives 0.
  return entry->folder ? 0 : static_cast<int64_t>(entry->contents.size());
}

int64_t MemoryFileSystem::LastWriteTime(const std::string& path) {
  const Entry* entry = Find(Key(path));
  return entry != nullptr ? entry->time : -1;
}

bool MemoryFileSystem::Delete(const std::string& path) {
  auto it = entries_.find(Key(path));
  // Folders and implied roots cannot be deleted, only stored files.
  if (it == entries_.end() || it->second.folder) return false;
  entries_.erase(it);
  return true;
}

bool MemoryFileSystem::Move(const std::string& from, const std::string& to) {
  std::string source = Key(from), target = Key(to);
  auto it = entries_.find(source);
  if (it == entries_.end() || target.empty()) return false;
  // Moving a path onto itself succeeds at once, before any check on the target's parent.
  if (source == target) return true;
  if (!ParentIsFolder(target)) return false;
  const Entry* existing = Find(target);
  if (existing != nullptr && existing->folder) return false;  // a folder is never replaced
  if (!it->second.folder) {
    // A file already at the target is overwritten.
    entries_[target] = it->second;
    entries_.erase(source);
    return true;
  }
  // A folder into its own subtree cannot be moved.
  if (target.rfind(source + "\\", 0) == 0) return false;
  std::map<std::string, Entry> moved;
  for (auto e = entries_.begin(); e != entries_.end();) {
    if (e->first == source || e->first.rfind(source + "\\", 0) == 0) {
      // Moving "Z:\a" to "Z:\b" maps "Z:\a\x" to "Z:\b\x"; the entries go into a separate map so
      // that the loop never visits a key it has just moved.
      moved[target + e->first.substr(source.size())] = e->second;
      e = entries_.erase(e);
    } else {
      ++e;
    }
  }
  entries_.insert(moved.begin(), moved.end());
  return true;
}

CreateFolderResult MemoryFileSystem::CreateFolder(const std::string& path) {
  std::string key = Key(path);
  if (key.empty()) return CreateFolderResult::kFailed;
  if (Find(key) != nullptr) return CreateFolderResult::kAlreadyExists;
  if (!ParentIsFolder(key)) return CreateFolderResult::kFailed;
  entries_[key].folder = true;
  return CreateFolderResult::kCreated;
}

std::optional<std::string> MemoryFileSystem::FindFirst(const std::string& pattern) {
  size_t slash = pattern.find_last_of("\\/");
  // The folder part keeps its trailing separator; "Z:\w\*.c" gives folder "Z:\w\" and pattern
  // "*.c", and a pattern without a separator searches the current folder.
  std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  std::string name_pattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string folder_key = Key(folder);
  for (const std::string& name : ListFolder(folder)) {
    if (!MatchWildcard(name_pattern, name)) continue;
    std::string key = IsRoot(folder_key) ? folder_key + name : folder_key + "\\" + name;
    // Returns the first matching name in sorted order that is a file; matching folders are
    // skipped.
    if (!entries_.at(key).folder) return name;
  }
  return std::nullopt;
}

std::vector<std::string> MemoryFileSystem::ListFolder(const std::string& path) {
  std::vector<std::string> names;
  std::string key = Key(path.empty() ? "." : path);
  const Entry* folder = Find(key);
  if (folder == nullptr || !folder->folder) return names;
  // A root key already ends in a backslash, so only other folders get one added.
  std::string prefix = IsRoot(key) ? key : key + "\\";
  // In the ordered map, keys with this prefix are contiguous from lower_bound on, so the loop
  // stops at the first key that lacks it.
  for (auto it = entries_.lower_bound(prefix); it != entries_.end(); ++it) {
    if (it->first.rfind(prefix, 0) != 0) break;
    std::string rest = it->first.substr(prefix.size());
    // Names that still contain a backslash lie deeper in the tree and are left out, so only direct
    // children are listed.
    if (!rest.empty() && rest.find('\\') == std::string::npos) names.push_back(rest);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool MemoryFileSystem::SetCurrentFolder(const std::string& path) {
  std::string key = Key(path);
  const Entry* entry = Find(key);
  if (entry == nullptr || !entry->folder) return false;
  // Later relative paths resolve against this key.
  current_ = key;
  return true;
}

bool MemoryFileSystem::ReadFile(const std::string& path, std::string* contents) {
  const Entry* entry = Find(Key(path));
  if (entry == nullptr || entry->folder) return false;
  *contents = entry->contents;
  return true;
}

bool MemoryFileSystem::WriteFile(const std::string& path, const std::string& contents) {
  std::string key = Key(path);
  const Entry* entry = Find(key);
  if (key.empty() || (entry != nullptr && entry->folder) || !ParentIsFolder(key)) return false;
  // A written file is stamped with `now_`, not its old time, and any earlier contents are
  // replaced.
  entries_[key] = Entry{false, contents, now_};
  return true;
}

}  // namespace os
