/*
 * Extracts the prerequisites of every make rule in a compiler's dependency output. ParseMakeRule
 * joins backslash-newline continuations into blanks and splits the result into lines. For each
 * line, RuleColon says whether it is a rule and where its target ends, and the rest is split on
 * unescaped blanks.
 */
#include "builder/dependency_map.h"

#include <string>
#include <vector>

namespace build {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the rule's target ends, or npos when the line is no rule.
size_t RuleColon(const std::string& line, size_t start) {
  for (size_t i = start; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      if (IsBlank(line[i + 1])) ++i;  // an escaped blank belongs to the name
      continue;
    }
    if (IsBlank(c)) return std::string::npos;
    if (c != ':') continue;
    // A colon first on the line leaves no target, so the line is no rule.
    if (i + 1 == line.size() || IsBlank(line[i + 1])) return i > start ? i : std::string::npos;
    bool drive = i == start + 1 && (line[i + 1] == '\\' || line[i + 1] == '/');
    if (!drive) return std::string::npos;
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::string> ParseMakeRule(const std::string& text) {
  // Continuation lines join their rule.
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      joined += ' ';
      ++i;
    } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == '\r' &&
               text[i + 2] == '\n') {
      joined += ' ';
      i += 2;
    } else {
      joined += text[i];
    }
  }

  std::vector<std::string> prerequisites;
  size_t line_start = 0;
  while (line_start < joined.size()) {
    size_t line_end = joined.find('\n', line_start);
    if (line_end == std::string::npos) line_end = joined.size();
    std::string line = joined.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();

    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t colon = RuleColon(line, start);
    if (colon == std::string::npos) continue;
    std::string name;
    for (size_t i = colon + 1; i <= line.size(); ++i) {
      if (i == line.size() || IsBlank(line[i])) {
        if (!name.empty()) prerequisites.push_back(name);
        name.clear();
      } else if (line[i] == '\\' && i + 1 < line.size() && IsBlank(line[i + 1])) {
        name += line[++i];
      } else {
        name += line[i];
      }
    }
  }
  return prerequisites;
}

}  // namespace build
