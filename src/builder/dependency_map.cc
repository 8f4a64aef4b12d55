// The headers each source includes: filled from the project tree, refreshed by running the
// compiler in dependency mode, and asked for by the up-to-date tests.
#include "builder/dependency_map.h"

#include <string>
#include <vector>

#include "cmdline/compiler_options.h"
#include "os/file_system.h"
#include "os/paths.h"
#include "builder/builder.h"
#include "project/file_kind.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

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

namespace {

constexpr int32_t kScanOutputSize = 64 * 1024;
constexpr int32_t kScanOutputLimit = 64 * 1024 * 1024;

XmlNode* FindFileByPath(XmlNode* root, const std::string& relative_path) {
  XmlNode* found = nullptr;
  WalkFiles(FindFilesElement(root), [&](XmlNode* file) {
    const char* path = file->GetAttribute("RelativePath");
    if (found == nullptr && path != nullptr && relative_path == path) found = file;
  });
  return found;
}

}  // namespace

void Builder::FillDependencies() {
  if (project_root == nullptr || suppress_file_walk != 0) return;
  WalkFiles(FindFilesElement(project_root), [&](XmlNode* file) {
    int32_t type = 0;
    file->GetAttributeInt("FileType", &type);
    const char* relative_path = file->GetAttribute("RelativePath");
    if (!HasObjectFile(static_cast<FileType>(type)) || relative_path == nullptr) return;
    std::set<std::string> headers;
    for (XmlNode* child = file->first_child(); child != nullptr; child = child->next_sibling()) {
      const char* header = child->GetAttribute("RelativePath");
      if (header != nullptr && header[0] != '\0') headers.insert(header);
    }
    if (!headers.empty()) dependencies.emplace(ResolveProjectPath(relative_path), headers);
  });
}

int32_t Builder::ScanFile(const std::string& relative_path) {
  return ScanFile(relative_path, FindFileByPath(project_root, relative_path));
}

int32_t Builder::ScanFile(const std::string& relative_path, XmlNode* file) {
  XmlNode* configuration = ActiveConfiguration();
  XmlNode* cparam = configuration ? configuration->FindChild("SDCC_CParam") : nullptr;
  if (cparam == nullptr) return 0;
  // The file's own compile options: headers found through the include folders and
  // definitions of the file and its groups must be tracked too.
  std::string options = BuildCompilerOptions(
      defaults, file, file ? file->FindChild("SDCC_CParam") : nullptr,
      configuration->FindChild("SDCC_Output"), configuration);
  const std::string source = ResolveProjectPath(relative_path);
  std::string command = compiler_command + options + " -M \"" + source + "\"";

  // The whole list, however long: a header past a cut would never recompile its sources.
  // A buffer that came back full is too small; the scan runs again with a larger one.
  std::vector<char> buffer;
  int32_t length = 0;
  for (int32_t size = kScanOutputSize;; size *= 2) {
    buffer.assign(static_cast<size_t>(size), '\0');
    length = 0;
    // A scan stopped on its way (a time limit, a cancelled build) knows less than the last.
    if (RunProcess(command, project_folder, buffer.data(), size, &length) == 0) return 1;
    if (length < 0) length = 0;
    if (length > size) length = size;
    if (length < size - 1 || size >= kScanOutputLimit) break;
  }
  std::vector<std::string> names =
      build::ParseMakeRule(std::string(buffer.data(), static_cast<size_t>(length)));

  const std::string source_full = os::ResolvePath(project_folder, source);
  std::set<std::string> headers;
  for (const std::string& name : names) {
    std::string full = os::ResolvePath(project_folder, name);
    if (full.empty() || full == source_full) continue;
    for (char& c : full) {
      if (c == '/') c = '\\';
    }
    headers.insert(MakeRelativePath(full));
  }
  if (headers.empty()) {
    dependencies.erase(source);
  } else {
    dependencies[source] = std::move(headers);
  }
  return 1;
}

int32_t Builder::HeadersNewerThan(const std::string& source, int64_t object_time) {
  auto entry = dependencies.find(source);
  if (entry == dependencies.end()) return 0;
  for (const std::string& header : entry->second) {
    std::string path = header.find(':') != std::string::npos
                           ? header
                           : os::ResolvePath(project_folder, header);
    if (fs->LastWriteTime(path) >= object_time) return 1;
  }
  return 0;
}
