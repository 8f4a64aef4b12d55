/*
 * Recognises tool messages that start with a file name and line number, rewrites the name for the
 * terminal, matches raw tool output against the plug-in's translated copy and grades a line's
 * severity. TerminalFormOf splits a message and makes its name absolute against the tool folder.
 * It then normalises the name and makes it relative to the current folder. IsTranslationOf
 * compares the tails of lines after lowering them and turning '/' into '\\'. SeverityOf looks for
 * "error" before "warning".
 */
#include "host/cli/tool_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cli {
namespace {

// ASCII only; GBK bytes are left as they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Text after the last '\n' is not a line, and a trailing '\r' is removed from each line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// "a/./b/../c" -> "a/c" for an absolute path.
std::string Normalized(const std::string& path) {
  // Starts after the leading '/'. A ".." at the root is dropped, so "/../a" gives "/a".
  std::vector<std::string> parts;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

// The file name and line number of a tool message: "name:line:" (sdcc, sdas, sdld) or the
// old assembler's "?ASxxxx-Error-<o> in line 25 of name".
bool SplitMessage(const std::string& line, std::string* name, std::string* number,
                  std::string* rest) {
  // Skips a colon at the start or one that follows a digit, so "12:" inside a name is not taken as
  // the file's end. "src/a.c:25: error" gives name "src/a.c", number "25" and rest ": error".
  for (size_t colon = line.find(':'); colon != std::string::npos; colon = line.find(':', colon + 1)) {
    if (colon == 0 || (line[colon - 1] >= '0' && line[colon - 1] <= '9')) continue;
    size_t digits = colon + 1;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    // Needs at least one digit and a colon right after them; "a.c:12" with nothing after it is not
    // a message.
    if (digits == colon + 1 || digits >= line.size() || line[digits] != ':') continue;
    *name = line.substr(0, colon);
    *number = line.substr(colon + 1, digits - colon - 1);
    *rest = line.substr(digits);
    return true;
  }
  size_t old = line.find("?ASxxxx-Error-<");
  if (old != std::string::npos) {
    char code[64], n[32], file[512];
    // The field widths keep sscanf inside the buffers; each of the three fields has to match.
    if (std::sscanf(line.c_str() + old, "%63s in line %31[0-9] of %511s", code, n, file) == 3) {
      *name = file;
      *number = n;
      *rest = std::string(": ") + code;
      return true;
    }
  }
  return false;
}

}  // namespace

// "/h/me/fw/src/a.c" relative to "/h/me/fw" gives "src/a.c"; relative to "/h/me/x" it gives
// "../fw/src/a.c".
std::string RelativeTo(const std::string& path, const std::string& folder) {
  // The root becomes "" so the "/" prefix test below matches every absolute path.
  std::string base = folder == "/" ? "" : folder;
  if (path == folder) return ".";
  if (path.compare(0, base.size() + 1, base + "/") == 0) return path.substr(base.size() + 1);
  // Up from the folder until it holds the path.
  std::string up;
  std::string parent = base;
  while (!parent.empty()) {
    // Climbs one level and adds "../", repeating until the prefix holds or the root is reached.
    parent.erase(parent.rfind('/'));
    up += "../";
    if (path.compare(0, parent.size() + 1, parent + "/") == 0) {
      // Past the top of the tree an absolute name is easier to read.
      if (parent.empty()) return path;
      return up + path.substr(parent.size() + 1);
    }
  }
  return path;
}

std::string TerminalFormOf(const std::string& line, const std::string& tool_folder,
                           const std::string& current_folder) {
  std::string name, number, rest;
  if (!SplitMessage(line, &name, &number, &rest)) return line;
  // The name is never empty here, because SplitMessage skips a colon at position 0.
  std::string absolute = name[0] == '/' ? name : tool_folder + "/" + name;
  return RelativeTo(Normalized(absolute), current_folder) + ":" + number + rest;
}

// Fails when either text has no complete line or the line counts differ.
bool IsTranslationOf(const std::string& raw, const std::string& translated) {
  std::vector<std::string> raw_lines = Lines(raw);
  std::vector<std::string> translated_lines = Lines(translated);
  if (raw_lines.empty() || raw_lines.size() != translated_lines.size()) return false;
  for (size_t i = 0; i < raw_lines.size(); ++i) {
    std::string expected = Lower(raw_lines[i]);
    for (char& c : expected) c = c == '/' ? '\\' : c;
    const std::string& got = translated_lines[i];
    // Only the last 12 characters or fewer are compared, the shorter line deciding, so a rewritten
    // path in front does not count.
    size_t tail = std::min<size_t>({expected.size(), got.size(), 12});
    if (expected.compare(expected.size() - tail, tail, got, got.size() - tail, tail) != 0) {
      // The old assembler's line is rewritten whole; its error code stays.
      if (raw_lines[i].find("?ASxxxx-Error-<") == std::string::npos) return false;
    }
  }
  return true;
}

// Case-insensitive and anywhere in the line; when both words appear, "error" wins.
Severity SeverityOf(const std::string& line) {
  std::string lower = Lower(line);
  if (lower.find("error") != std::string::npos) return Severity::kError;
  if (lower.find("warning") != std::string::npos) return Severity::kWarning;
  return Severity::kNone;
}

}  // namespace cli
