#include "project/stored_paths.h"

#include <cctype>
#include <vector>

#include "os/paths.h"

namespace {

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    // The second byte of a two-byte GBK character may be that of "\\".
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < path.size()) {
      part += c;
      part += path[++i];
    } else if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::string RelativeStoredPath(const std::string& folder, const std::string& file) {
  std::string base = os::ResolvePath("Z:\\", folder);
  std::string target = os::ResolvePath("Z:\\", file);
  // Drive letters are compared case-insensitively. A different drive, or a result shorter than two
  // bytes, returns file unchanged.
  if (base.size() < 2 || target.size() < 2 ||
      std::toupper(static_cast<unsigned char>(base[0])) !=
          std::toupper(static_cast<unsigned char>(target[0]))) {
    return file;
  }
  std::vector<std::string> from = Components(base.substr(2));
  std::vector<std::string> to = Components(target.substr(2));
  size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  std::string relative = common == from.size() ? ".\\" : "";
  for (size_t i = common; i < from.size(); ++i) relative += "..\\";
  for (size_t i = common; i < to.size(); ++i) {
    relative += to[i];
    if (i + 1 < to.size()) relative += '\\';
  }
  return relative;
}

std::string ResolveStoredPath(const std::string& folder, const std::string& path) {
  if (path.find(':') != std::string::npos) return path;
  if (path.find("..\\") != std::string::npos) return folder + path;
  size_t dot = path.find(".\\");
  if (dot != std::string::npos) return folder + path.substr(dot + 2);
  return folder + path;
}

std::string_view PathFolder(std::string_view path) {
  size_t slash = os::LastSeparator(path);
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view PathFolderWithSeparator(std::string_view path) {
  return path.substr(0, path.size() - PathFileName(path).size());
}

std::string_view PathFileName(std::string_view path) {
  size_t slash = os::LastSeparator(path);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view PathExtension(std::string_view path) {
  std::string_view name = PathFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string_view PathWithoutExtension(std::string_view path) {
  std::string_view name = PathFileName(path);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return path;
  // The dot's offset in path: Z:\w\main.c has 11 bytes, a name of 6 and the dot at 4, giving 9.
  return path.substr(0, path.size() - name.size() + dot);
}
