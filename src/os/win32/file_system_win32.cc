// The FileSystem of Windows: GBK paths converted to UTF-16 for the wide calls, so that a name
// means the same file whatever the process's code page.
#include <windows.h>

#include <algorithm>
#include <string>

#include "os/file_system.h"
#include "os/win32/wide_text.h"

namespace os {
namespace {

// An empty path fails at once; one call gives existence, the folder flag, the size and the write
// time used below.
bool Attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  return !path.empty() &&
         ::GetFileAttributesExW(GbkToWide(path).c_str(), GetFileExInfoStandard, data) != 0;
}

bool IsFolderAttribute(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// File times count 100 ns steps from 1601; the plug-in compares nanoseconds since 1970.
int64_t UnixNanoseconds(const FILETIME& time) {
  uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // The constant is the count of 100 ns steps from 1601 to 1970, so a FILETIME of exactly that
  // value gives 0; the product fits int64_t until the year 2262.
  return (static_cast<int64_t>(ticks) - 116444736000000000LL) * 100;
}

// Treats both INVALID_HANDLE_VALUE, which CreateFileW returns on failure, and null as empty;
// copying is deleted so a handle is never closed twice.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool Identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info) {
  // No access rights and backup semantics let it open folders as well as files; full sharing keeps
  // it from blocking other users of the file.
  Handle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.valid() && ::GetFileInformationByHandle(file.get(), info) != 0;
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  // Volume serial plus file index name one file whatever its path, so two spellings or a hard link
  // match; if either cannot be opened, the answer is false.
  return Identity(a, &first) && Identity(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

// Names in `folder` matching `pattern` (the system's wildcard rules), sorted, so that "the
// first" does not depend on the order the volume happens to keep.
std::vector<std::string> Find(const std::string& pattern, bool files_only) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW(GbkToWide(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = data.cFileName;
    // "." and ".." are left out, so an empty folder lists nothing.
    if (name == L"." || name == L"..") continue;
    if (files_only && IsFolderAttribute(data.dwFileAttributes)) continue;
    names.push_back(WideToGbk(name));
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  // Sorted by GBK byte order.
  std::sort(names.begin(), names.end());
  return names;
}

class Win32FileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return Attributes(path, &data);
  }

  bool IsFolder(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return Attributes(path, &data) && IsFolderAttribute(data.dwFileAttributes);
  }

  int64_t Size(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!Attributes(path, &data)) return -1;
    // Folders report size 0, a missing path -1.
    if (IsFolderAttribute(data.dwFileAttributes)) return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
                                data.nFileSizeLow);
  }

  int64_t LastWriteTime(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!Attributes(path, &data)) return -1;
    return UnixNanoseconds(data.ftLastWriteTime);
  }

  bool Delete(const std::string& path) override {
    // Returns false for a folder rather than trying to delete it.
    if (path.empty() || IsFolder(path)) return false;
    return ::DeleteFileW(GbkToWide(path).c_str()) != 0;
  }

  bool Move(const std::string& from, const std::string& to) override {
    if (from.empty() || to.empty()) return false;
    std::wstring source = GbkToWide(from);
    std::wstring target = GbkToWide(to);
    // A missing source returns false before anything touches the target.
    if (::GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // The same file under two names: nothing to do, and above all nothing to delete.
    if (SameFile(source, target)) return true;
    // Replaces the target in one step on one volume; across volumes the system copies and
    // deletes, and write-through makes the call return only once the data is on disk.
    return ::MoveFileExW(source.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED |
                             MOVEFILE_WRITE_THROUGH) != 0;
  }

  CreateFolderResult CreateFolder(const std::string& path) override {
    if (path.empty()) return CreateFolderResult::kFailed;
    // Creates one level only, so a missing parent gives kFailed.
    if (::CreateDirectoryW(GbkToWide(path).c_str(), nullptr)) return CreateFolderResult::kCreated;
    return ::GetLastError() == ERROR_ALREADY_EXISTS ? CreateFolderResult::kAlreadyExists
                                                    : CreateFolderResult::kFailed;
  }

  std::optional<std::string> FindFirst(const std::string& pattern) override {
    size_t slash = pattern.find_last_of("\\/");
    std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // A pattern ending in a separator has no name to match and finds nothing; for "dir\\*.c"
    // holding b.c and a.c the result is "a.c", a name without its folder, and folders never match.
    if (name.empty()) return std::nullopt;
    std::vector<std::string> names = Find(pattern, true);
    if (names.empty()) return std::nullopt;
    return names.front();
  }

  std::vector<std::string> ListFolder(const std::string& path) override {
    std::string folder = path.empty() ? "." : path;
    // An empty path lists the current folder; "C:\\dir" becomes "C:\\dir\\*".
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return Find(folder + "*", false);
  }

  std::string CurrentFolder() override {
    // The first call returns the size including the terminator, the second the length without it;
    // if the folder changed in between and grew, length is not below size and the result is empty.
    DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return "";
    std::wstring buffer(size, L'\0');
    DWORD length = ::GetCurrentDirectoryW(size, buffer.data());
    buffer.resize(length < size ? length : 0);
    return WideToGbk(buffer);
  }

  bool SetCurrentFolder(const std::string& path) override {
    return !path.empty() && ::SetCurrentDirectoryW(GbkToWide(path).c_str()) != 0;
  }

  bool ReadFile(const std::string& path, std::string* contents) override {
    if (path.empty()) return false;
    Handle file(::CreateFileW(GbkToWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    std::string data;
    char buffer[65536];
    for (;;) {
      DWORD read = 0;
      // contents is assigned only after the last read, so a failed read leaves it untouched.
      if (!::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return false;
      if (read == 0) break;
      data.append(buffer, read);
    }
    *contents = std::move(data);
    return true;
  }

  bool WriteFile(const std::string& path, const std::string& contents) override {
    if (path.empty()) return false;
    // CREATE_ALWAYS empties an existing file first, so a failed write leaves it shortened.
    Handle file(::CreateFileW(GbkToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
      // 1 MiB chunks keep each count within a DWORD; a write of zero bytes stops the loop instead
      // of spinning.
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1 << 20));
      DWORD written = 0;
      if (!::WriteFile(file.get(), data, chunk, &written, nullptr) || written == 0) return false;
      data += written;
      left -= written;
    }
    return true;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  // One instance, made on the first call and shared by every caller.
  static Win32FileSystem file_system;
  return file_system;
}

}  // namespace os
