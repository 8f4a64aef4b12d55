/*
 * Reads INI-style profile files by parsing the whole file afresh on each call into a flat,
 * file-ordered list of section, key and value entries, which the three public functions then
 * filter. GetProfileString takes the first entry whose section and key both match, so a later
 * repeat of the same key never wins. GetProfileKeys and GetProfileSections collect distinct names
 * case-insensitively, keeping the first spelling seen. An empty name or an unreadable file gives
 * an empty list, so callers get their default or an empty vector.
 */
#include "os/profile.h"

#include <strings.h>

#include <string_view>

#include "os/file_system.h"

namespace os {
namespace {

// An entry with an empty key marks a section header; key lines with an empty key are dropped while
// parsing, so the two never mix.
struct ProfileEntry {
  std::string section;
  std::string key;  // empty for the section header itself
  std::string value;
};

// Once a non-blank byte is found, find_last_not_of cannot fail, so end is always at or after
// begin.
std::string_view Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// The size check comes first, so strncasecmp never compares past the shorter name.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Reads the file into (section, key, value) entries, in file order. Lines before the first
// section and comment lines (";") are ignored; a line without "=" is a key with no value.
std::vector<ProfileEntry> ReadProfile(const std::string& file) {
  std::vector<ProfileEntry> entries;
  std::string contents;
  if (file.empty() || !RealFileSystem().ReadFile(file, &contents)) return entries;
  std::string_view text = contents;
  // Drops a UTF-8 byte order mark, so that the first line is still seen as a comment or section
  // header.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool in_section = false;
  std::string section;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // With no newline left, the whole remainder is consumed and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // "[ Other ]" gives substr(1, 7) = " Other ", trimmed to "Other"; without ']' the rest of
      // the line is the name.
      section = std::string(Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
      in_section = true;
      entries.push_back({section, "", ""});
      continue;
    }
    if (!in_section) continue;
    size_t eq = line.find('=');
    std::string_view key = Trim(line.substr(0, eq));
    // "Empty=" and a bare "Flag" both give an empty value.
    std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(line.substr(eq + 1));
    // Quotes come off only after trimming and only at both ends, so "\"  spaced  \"" keeps its
    // inner blanks.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (key.empty()) continue;
    entries.push_back({section, std::string(key), std::string(value)});
  }
  return entries;
}

}  // namespace

std::string GetProfileString(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& default_value,
                             size_t size) {
  std::string result = default_value;
  for (const ProfileEntry& entry : ReadProfile(file)) {
    if (!entry.key.empty() && SameName(entry.section, section) && SameName(entry.key, key)) {
      result = entry.value;
      break;
    }
  }
  // Also cuts the default: ("default", 3) gives "de"; size 0 means no cut.
  if (size > 0 && result.size() > size - 1) result.resize(size - 1);
  return result;
}

std::vector<std::string> GetProfileKeys(const std::string& file, const std::string& section) {
  std::vector<std::string> keys;
  for (const ProfileEntry& entry : ReadProfile(file)) {
    if (entry.key.empty() || !SameName(entry.section, section)) continue;
    bool seen = false;
    // A key repeated in a second header of the same section is listed once.
    for (const std::string& known : keys) seen = seen || SameName(known, entry.key);
    if (!seen) keys.push_back(entry.key);
  }
  return keys;
}

std::vector<std::string> GetProfileSections(const std::string& file) {
  std::vector<std::string> sections;
  for (const ProfileEntry& entry : ReadProfile(file)) {
    if (!entry.key.empty()) continue;
    bool seen = false;
    // "[C51]" and a later "[c51]" give only "C51".
    for (const std::string& known : sections) seen = seen || SameName(known, entry.section);
    if (!seen) sections.push_back(entry.section);
  }
  return sections;
}

}  // namespace os
