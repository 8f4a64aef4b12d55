// Conversions between the Windows path form the plug-in speaks and POSIX paths.
//
// Drive Z: is the file-system root ("Z:\home\me" <-> "/home/me"). Any other drive letter X maps
// to "/mnt/x" ("C:\Keil" -> "/mnt/c/Keil"). The way back always uses Z:, so "/mnt/c/Keil" becomes
// "Z:\mnt\c\Keil", which names the same file. Relative paths only swap their separators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

std::string ToPosixPath(std::string_view windows_path);
std::string ToWindowsPath(std::string_view posix_path);

// Where the last "\" or "/" of a GBK path stands (npos for none); the second byte of a
// two-byte character is never taken for one.
size_t LastSeparator(std::string_view path);

// True for "X:\..." and "X:/..." (a drive letter, a colon and a separator).
bool IsWindowsAbsolute(std::string_view path);

// The full Windows-form path of `path` as the system's full-path function computes it: relative
// paths are taken against the process's current folder, "." and ".." are resolved, repeated
// separators collapse, a trailing separator is kept only for a drive root. POSIX absolute
// paths and "/" separators are accepted. Returns "" when the result would be longer than
// max_length characters or the path is empty.
std::string FullPathName(std::string_view path, size_t max_length = 260);

// As FullPathName, but relative paths are taken against `folder` (a Windows-form absolute
// path) instead of the process's current folder. No length limit.
std::string ResolvePath(std::string_view folder, std::string_view path);

}  // namespace os
