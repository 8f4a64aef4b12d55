// The FileSystem of a POSIX system; paths arrive in Windows form and are mapped first.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "os/file_system.h"
#include "os/encoding.h"
#include "os/paths.h"

namespace os {
namespace {

// Returns false for an empty path before any mapping; otherwise the Windows-form path is mapped to
// POSIX and stat follows links, so a link reports what it points to.
bool StatPath(const std::string& path, struct stat* st) {
  return !path.empty() && ::stat(ToPosixPath(path).c_str(), st) == 0;
}

// A single write may take fewer bytes than asked, so the loop advances by what was written; an
// interrupted call is retried, while any other error returns false with part of the data already
// written.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies `from` next to `to` under a temporary name and renames it into place, so that a
// failed copy never leaves a truncated target. Keeps the mode and the last-write time, as
// the system's cross-volume move does.
bool CopyReplacing(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  // The temporary file sits in the target's own folder, so the rename below stays on one file
  // system and swaps the finished copy in at once.
  std::string temp = to + ".pravex-move-XXXXXX";
  int out = ::mkstemp(temp.data());
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  // A read of 0 ends the copy; an interrupted read is retried and any other read error marks the
  // copy failed.
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // mkstemp creates the file readable only by its owner, so the source's permission bits (with
  // setuid, setgid and sticky, hence 07777) are put back.
  if (ok) ok = ::fchmod(out, st.st_mode & 07777) == 0;
  if (ok) {
    // futimens takes the access time first and the modification time second.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ::futimens(out, times) == 0;
  }
  // A write error can surface only at close, so a failing close also fails the copy.
  if (::close(out) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), to.c_str()) == 0;
  // On any failure the temporary file is removed and the target keeps what it held.
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Splits "Z:\p\Debug\*.mem" into the POSIX folder and the last component.
void SplitPattern(const std::string& pattern, std::string* folder, std::string* name) {
  // LastSeparator skips a backslash that is the second byte of a GBK character; for
  // "Z:\p\Debug\*.mem" the folder is the mapped "Z:\p\Debug\" and the name "*.mem".
  size_t slash = LastSeparator(pattern);
  if (slash == std::string::npos) {
    *folder = ".";
    *name = pattern;
    return;
  }
  *folder = ToPosixPath(pattern.substr(0, slash + 1));
  *name = pattern.substr(slash + 1);
}

class PosixFileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) override {
    struct stat st;
    return StatPath(path, &st);
  }

  bool IsFolder(const std::string& path) override {
    struct stat st;
    return StatPath(path, &st) && S_ISDIR(st.st_mode);
  }

  int64_t Size(const std::string& path) override {
    struct stat st;
    if (!StatPath(path, &st)) return -1;
    // A folder reports size 0; a missing path reports -1.
    return S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  }

  int64_t LastWriteTime(const std::string& path) override {
    struct stat st;
    if (!StatPath(path, &st)) return -1;
    // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }

  bool Delete(const std::string& path) override {
    struct stat st;
    if (!StatPath(path, &st) || S_ISDIR(st.st_mode)) return false;
    return ::unlink(ToPosixPath(path).c_str()) == 0;
  }

  bool Move(const std::string& from, const std::string& to) override {
    if (from.empty() || to.empty()) return false;
    std::string source = ToPosixPath(from);
    std::string target = ToPosixPath(to);
    struct stat src, dst;
    // lstat, so a link whose target is gone still counts as a source and is moved as the link
    // itself.
    if (::lstat(source.c_str(), &src) != 0) return false;
    // The same file under two names: nothing to do, and above all nothing to delete.
    if (::stat(target.c_str(), &dst) == 0 && src.st_dev == dst.st_dev && src.st_ino == dst.st_ino) {
      return true;
    }
    if (::rename(source.c_str(), target.c_str()) == 0) return true;
    // Only a move across file systems (EXDEV) falls back to copy then delete; if deleting the
    // source fails, the copy is in place but false is returned.
    if (errno != EXDEV) return false;
    if (!CopyReplacing(source, target)) return false;
    return ::unlink(source.c_str()) == 0;
  }

  CreateFolderResult CreateFolder(const std::string& path) override {
    if (path.empty()) return CreateFolderResult::kFailed;
    // The mode 0777 is further reduced by the process's umask.
    if (::mkdir(ToPosixPath(path).c_str(), 0777) == 0) return CreateFolderResult::kCreated;
    return errno == EEXIST ? CreateFolderResult::kAlreadyExists : CreateFolderResult::kFailed;
  }

  std::optional<std::string> FindFirst(const std::string& pattern) override {
    std::string folder, name_pattern;
    SplitPattern(pattern, &folder, &name_pattern);
    // A pattern ending in a separator leaves no name to match.
    if (name_pattern.empty()) return std::nullopt;
    std::optional<std::string> first;
    for (const std::string& name : ListPosixFolder(folder)) {
      if (!MatchWildcard(name_pattern, name)) continue;
      struct stat st;
      // The listing speaks GBK, the system UTF-8.
      if (::stat((folder + "/" + GbkToUtf8(name)).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        continue;
      }
      return name;  // the listing is sorted, so this is the first
    }
    return first;
  }

  std::vector<std::string> ListFolder(const std::string& path) override {
    // An empty path lists the current folder.
    return ListPosixFolder(path.empty() ? "." : ToPosixPath(path));
  }

  std::string CurrentFolder() override {
    std::string buffer(PATH_MAX, '\0');
    // getcwd fails with ERANGE while the buffer is too small, so it is doubled until the folder
    // fits.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return "";
      buffer.resize(buffer.size() * 2);
    }
    // Cuts the oversized buffer down to the folder's length.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return ToWindowsPath(buffer);
  }

  bool SetCurrentFolder(const std::string& path) override {
    return !path.empty() && ::chdir(ToPosixPath(path).c_str()) == 0;
  }

  bool ReadFile(const std::string& path, std::string* contents) override {
    if (path.empty()) return false;
    int fd = ::open(ToPosixPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    char buffer[65536];
    bool ok = true;
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // On a read error the caller's contents are left as they were.
    if (ok) *contents = std::move(data);
    return ok;
  }

  bool WriteFile(const std::string& path, const std::string& contents) override {
    if (path.empty()) return false;
    // An existing file is cut to zero length before writing; 0666 is reduced by the umask.
    int fd = ::open(ToPosixPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, contents.data(), contents.size());
    if (::close(fd) != 0) ok = false;
    return ok;
  }

  std::string Canonical(const std::string& path) override {
    if (path.empty()) return "";
    // The purely by-name result, used when nothing on the way exists and to compare with the
    // system's answer.
    std::string by_name = ResolvePath(CurrentFolder(), path);
    std::string posix = ToPosixPath(path);
    if (posix[0] != '/') posix = ToPosixPath(CurrentFolder()) + "/" + posix;
    size_t slash = posix.rfind('/');
    std::string name = posix.substr(slash + 1);
    std::string folder = slash == 0 ? "/" : posix.substr(0, slash);
    // A path ending in "." or ".." names a folder itself, so all of it goes to realpath.
    if (name == "." || name == "..") {
      folder = posix;
      name.clear();
    }
    // The folders that exist are resolved by the system; what is missing below them holds
    // no link and is taken by name.
    std::string missing;
    // Walks upward: for "/a/b/c/x.c" with only "/a/b" existing, realpath fails on "/a/b/c", "c"
    // moves into missing, and the result is realpath("/a/b") + "/c/x.c".
    for (;;) {
      if (char* real = ::realpath(folder.c_str(), nullptr)) {
        std::string result = real;
        std::free(real);
        for (const std::string& part : {missing, name}) {
          if (part.empty()) continue;
          if (result.back() != '/') result += '/';
          result += part;
        }
        // Resolving against "Z:\" turns the system's POSIX answer into a normalised Windows path.
        std::string resolved = ResolvePath("Z:\\", ToWindowsPath(result));
        // Without a link on the way the path keeps its own form (its drive letter above all).
        return ToPosixPath(resolved) == ToPosixPath(by_name) ? by_name : resolved;
      }
      size_t cut = folder.rfind('/');
      // Even the root failed to resolve: the by-name result is returned.
      if (cut == std::string::npos || folder == "/") return by_name;
      missing = folder.substr(cut + 1) + (missing.empty() ? "" : "/" + missing);
      folder = cut == 0 ? "/" : folder.substr(0, cut);
    }
  }

 private:
  // Names are converted to GBK before sorting, so the order and FindFirst's "first" follow GBK
  // byte order.
  static std::vector<std::string> ListPosixFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (struct dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(Utf8ToGbk(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

// One instance, built on first use, is shared by every caller.
FileSystem& RealFileSystem() {
  static PosixFileSystem file_system;
  return file_system;
}

}  // namespace os
