// Profile (INI) files read with the rules of the system's profile functions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace os {

// Value of `key` in `section` of `file`. Section and key names compare case-insensitively,
// blanks around names and values are trimmed, a value in matching double quotes is unquoted.
// default_value when the file, section or key is missing. When size > 0 the result is cut to
// size-1 characters, as the caller's buffer would cut it.
std::string GetProfileString(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& default_value,
                             size_t size = 0);
// Key names of `section`, in file order.
std::vector<std::string> GetProfileKeys(const std::string& file, const std::string& section);
std::vector<std::string> GetProfileSections(const std::string& file);

}  // namespace os
