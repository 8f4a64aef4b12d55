// Tool messages as a terminal and an editor want them: the tool's own words and case, the
// file named "path:line:" relative to the current folder (the form gcc prints, which vim's
// quickfix, Emacs and VS Code's matchers open). The plug-in's own form, "file(line):" in
// lower case with Windows paths, is for the host's output window.
#pragma once

#include <string>

namespace cli {

// One line of a tool's output (no line end) in the terminal form. Names in the tool's
// output are relative to `tool_folder`; the result names them relative to `current_folder`
// (both POSIX, absolute), or absolute when that is shorter to read (outside both).
std::string TerminalFormOf(const std::string& line, const std::string& tool_folder,
                           const std::string& current_folder);

// Whether `translated` is the plug-in's translation of `raw`: line for line, the same words
// at the end. The make library shows the raw block just before the plug-in writes its
// translation; this guards against pairing it with an unrelated line.
bool IsTranslationOf(const std::string& raw, const std::string& translated);

// The path of `path` (POSIX, absolute) relative to `folder`, "../" where needed.
std::string RelativeTo(const std::string& path, const std::string& folder);

enum class Severity { kNone, kWarning, kError };
// As the plug-in counts: "error" anywhere first, then "warning" (any case).
Severity SeverityOf(const std::string& line);

}  // namespace cli
