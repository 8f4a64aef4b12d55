#include "os/paths.h"

#include "os/encoding.h"

#include <cctype>
#include <vector>

#include "os/file_system.h"

namespace os {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A byte from 0x81 to 0xFE starts a two-byte GBK character, whose second byte may be the
// one of "\" (0x5C in "乗", "表" and many more) without being a separator.
size_t CharLength(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  return c >= 0x81 && c <= 0xFE && i + 1 < text.size() ? 2 : 1;
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::string SwapSeparators(std::string_view path, char from, char to) {
  std::string result(path);
  for (size_t i = 0; i < result.size(); i += CharLength(result, i)) {
    if (result[i] == from) result[i] = to;
  }
  return result;
}

}  // namespace

bool IsWindowsAbsolute(std::string_view path) {
  return HasDrive(path) && path.size() >= 3 && IsSeparator(path[2]);
}

// Names are GBK inside and UTF-8 on the system; these two are where every name crosses.
std::string ToPosixPath(std::string_view windows_path) {
  if (!HasDrive(windows_path)) return GbkToUtf8(SwapSeparators(windows_path, '\\', '/'));
  char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(windows_path[0])));
  std::string rest = SwapSeparators(windows_path.substr(2), '\\', '/');
  std::string root = drive == 'Z' ? "" : std::string("/mnt/") + static_cast<char>(drive - 'A' + 'a');
  if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
  std::string result = root + rest;
  return GbkToUtf8(result);
}

std::string ToWindowsPath(std::string_view posix_path) {
  std::string name = Utf8ToGbk(posix_path);
  if (!name.empty() && name[0] == '/') return "Z:" + SwapSeparators(name, '/', '\\');
  return SwapSeparators(name, '/', '\\');
}

std::string ResolvePath(std::string_view folder, std::string_view path) {
  if (path.empty()) return "";
  std::string drive;  // "X:"
  std::string_view rest;
  if (HasDrive(path)) {
    drive = {static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':'};
    rest = path.substr(2);
    // "X:name" is relative to the current folder when X is the current drive.
    if (rest.empty() || !IsSeparator(rest[0])) {
      if (IsWindowsAbsolute(folder) &&
          std::toupper(static_cast<unsigned char>(folder[0])) == drive[0]) {
        return ResolvePath(folder, std::string(folder) + "\\" + std::string(rest));
      }
    }
  } else if (!path.empty() && IsSeparator(path[0])) {
    drive = HasDrive(folder) ? std::string(folder.substr(0, 2)) : "Z:";
    if (drive != "Z:" && path[0] == '/') drive = "Z:";  // a POSIX absolute path
    rest = path;
  } else {
    // A folder without a drive or root is taken from the root; joining onto it again would
    // never end.
    bool absolute = HasDrive(folder) || (!folder.empty() && IsSeparator(folder[0]));
    std::string base = absolute ? std::string(folder) : "\\" + std::string(folder);
    return ResolvePath(folder, base + "\\" + std::string(path));
  }

  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    size_t start = i;
    while (i < rest.size() && !IsSeparator(rest[i])) i += CharLength(rest, i);
    std::string_view part = rest.substr(start, i - start);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // ".." at the root stays at the root
      continue;
    }
    parts.push_back(part);
  }
  std::string result = drive + "\\";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) result += '\\';
    result += parts[k];
  }
  return result;
}

size_t LastSeparator(std::string_view path) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < path.size(); i += CharLength(path, i)) {
    if (IsSeparator(path[i])) last = i;
  }
  return last;
}

std::string FullPathName(std::string_view path, size_t max_length) {
  if (path.empty()) return "";
  std::string full = ResolvePath(RealFileSystem().CurrentFolder(), path);
  if (full.size() > max_length) return "";
  return full;
}

}  // namespace os
