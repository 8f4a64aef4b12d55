#include "os/file_system.h"

#include "os/paths.h"

namespace os {

std::string FileSystem::Canonical(const std::string& path) {
  return path.empty() ? std::string() : ResolvePath(CurrentFolder(), path);
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  // Iterative matcher with one backtrack point for the last '*'; linear enough for file names.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace os
