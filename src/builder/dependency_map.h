// The headers each source includes, and reading the compiler's dependency output.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Source path (absolute) to the headers it includes (project-relative), both byte-ordered.
using DependencyMap = std::map<std::string, std::set<std::string>>;

namespace build {

// The prerequisites of the make rules in `text` ("target: a b \<newline> c"), in order, with
// backslash-blank escapes turned into blanks. Lines that are not rules (diagnostics, usage
// texts) are passed over: a rule's target has no blank and ends at a colon followed by a
// blank or the line end; a drive letter's colon ("C:\") does not end it.
std::vector<std::string> ParseMakeRule(const std::string& text);

}  // namespace build
