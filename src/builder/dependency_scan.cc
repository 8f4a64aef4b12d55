/*
 * Keeps the shared map from a source's resolved path to the set of project-relative headers it
 * includes. Fill seeds the map from the header children stored under each source element of the
 * project tree. Scan replaces one source's entry by running the compiler with -M and parsing the
 * make rule it prints. HeadersNewerThan reads the map to decide whether an object is out of date.
 * All three go through the session for the project root, folder and path resolution, and Scan
 * needs an active configuration that has a compiler section.
 */
#include "builder/dependency_scan.h"

#include <set>
#include <string>
#include <vector>

#include "abi/xml_node.h"
#include "cmdline/compiler_options.h"
#include "os/file_system.h"
#include "os/paths.h"
#include "project/file_kind.h"
#include "project/project_layout.h"
#include "project/project_session.h"

namespace {

// Starting size of the buffer for the compiler's dependency output. Each retry doubles it (64 KiB,
// 128 KiB, ...) up to kScanOutputLimit.
constexpr int32_t kScanOutputSize = 64 * 1024;
constexpr int32_t kScanOutputLimit = 64 * 1024 * 1024;

// Returns the first file element whose RelativePath equals the path exactly, or null when none
// matches. The walk visits every file, but only the first match is kept.
XmlNode* FindFileByPath(XmlNode* root, const std::string& relative_path) {
  XmlNode* found = nullptr;
  WalkFiles(FindFilesElement(root), [&](XmlNode* file) {
    const char* path = file->GetAttribute("RelativePath");
    if (found == nullptr && path != nullptr && relative_path == path) found = file;
  });
  return found;
}

}  // namespace

void DependencyScan::Fill() {
  // Without a loaded project there is nothing to read, and the map is left as it is.
  if (session_.project_root == nullptr) return;
  WalkFiles(FindFilesElement(session_.project_root), [&](XmlNode* file) {
    int32_t type = 0;
    file->GetAttributeInt("FileType", &type);
    const char* relative_path = file->GetAttribute("RelativePath");
    if (!HasObjectFile(static_cast<FileType>(type)) || relative_path == nullptr) return;
    std::set<std::string> headers;
    for (XmlNode* child = file->first_child(); child != nullptr; child = child->next_sibling()) {
      const char* header = child->GetAttribute("RelativePath");
      // Empty attributes are skipped, and the set drops duplicate headers.
      if (header != nullptr && header[0] != '\0') headers.insert(header);
    }
    if (!headers.empty()) {
      // A source that lists no headers adds nothing to the map.
      dependencies_.emplace(session_.ResolveProjectPath(relative_path), headers);
    }
  });
}

int32_t DependencyScan::Scan(const std::string& relative_path) {
  // When no element has this path, the other Scan gets null and passes null for the file's own
  // section too.
  return Scan(relative_path, FindFileByPath(session_.project_root, relative_path));
}

int32_t DependencyScan::Scan(const std::string& relative_path, XmlNode* file) {
  XmlNode* configuration = session_.ActiveConfiguration();
  XmlNode* cparam = configuration ? configuration->FindChild("SDCC_CParam") : nullptr;
  // Returns 0 and leaves the map untouched when there is no active configuration or it has no
  // compiler section.
  if (cparam == nullptr) return 0;
  // The file's own compile options: headers found through the include folders and
  // definitions of the file and its groups must be tracked too.
  std::string options = BuildCompilerOptions(
      session_.defaults, file, file ? file->FindChild("SDCC_CParam") : nullptr,
      configuration->FindChild("SDCC_Output"), configuration);
  const std::string source = session_.ResolveProjectPath(relative_path);
  // -M makes the compiler print a make rule listing the source and everything it includes, instead
  // of compiling it.
  std::string command = compiler_command_ + options + " -M \"" + source + "\"";
  const std::string& project_folder = session_.project_folder;

  // The whole list, however long: a header past a cut would never recompile its sources.
  // A buffer that came back full is too small; the scan runs again with a larger one.
  std::vector<char> buffer;
  int32_t length = 0;
  // Runs once per size, for example 64 KiB and then 128 KiB, until the output fits or the size
  // reaches 64 MiB. At that size whatever came back is used.
  for (int32_t size = kScanOutputSize;; size *= 2) {
    buffer.assign(static_cast<size_t>(size), '\0');
    length = 0;
    // A scan stopped on its way (a time limit, a cancelled build) knows less than the last.
    if (session_.RunProcess(command, project_folder, buffer.data(), size, &length) == 0) return 1;
    // length is clamped to 0..size, so a bad count from RunProcess can never read past the buffer.
    if (length < 0) length = 0;
    if (length > size) length = size;
    // Output of at most size-2 bytes counts as complete. A count of 65535 in a 65536-byte buffer
    // may mean it filled, so the scan retries with 131072.
    if (length < size - 1 || size >= kScanOutputLimit) break;
  }
  std::vector<std::string> names =
      build::ParseMakeRule(std::string(buffer.data(), static_cast<size_t>(length)));

  // Both sides are resolved to full paths so the source itself, which -M lists among the
  // prerequisites, can be dropped from its own headers.
  const std::string source_full = os::ResolvePath(project_folder, source);
  std::set<std::string> headers;
  for (const std::string& name : names) {
    std::string full = os::ResolvePath(project_folder, name);
    if (full.empty() || full == source_full) continue;
    for (char& c : full) {
      if (c == '/') c = '\\';
    }
    headers.insert(session_.MakeRelativePath(full));
  }
  // An empty result removes the entry, so HeadersNewerThan then reports 0 for this source.
  if (headers.empty()) {
    dependencies_.erase(source);
  } else {
    dependencies_[source] = std::move(headers);
  }
  return 1;
}

// A stored header containing ':' is used as it is; any other is resolved against the project
// folder. Returns 1 at the first header whose write time is equal to or later than object_time,
// and 0 when the source has no entry or every header is older.
int32_t DependencyScan::HeadersNewerThan(const std::string& source, int64_t object_time) const {
  auto entry = dependencies_.find(source);
  if (entry == dependencies_.end()) return 0;
  for (const std::string& header : entry->second) {
    std::string path = header.find(':') != std::string::npos
                           ? header
                           : os::ResolvePath(session_.project_folder, header);
    if (session_.fs->LastWriteTime(path) >= object_time) return 1;
  }
  return 0;
}
