/*
 * Reads one item of the host's preference store and picks the tool folders out of a record list.
 * ReadToolChainPreference loads the store library, gets its table through GetOPTI, opens the
 * "ToolChain" section and copies the item's text before it releases the item and then the library.
 * ToolFolderCandidates takes such text apart with Split.
 */
#include "plugin/preferences.h"

#include "os/dynamic_library.h"
#include "abi/interface.h"

namespace {

// Always gives at least one part: "" gives one empty part, and "a|" gives "a" and "". Empty parts
// are kept, so field positions stay fixed.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::optional<std::string> ReadToolChainPreference(const std::string& host_folder,
                                                   const std::string& item) {
  void* library = os::LoadDynamicLibrary(host_folder + "opt\\Preference.dll");
  if (library == nullptr) return std::nullopt;
  std::optional<std::string> result;
  auto get_opti = reinterpret_cast<GetOptiFn>(os::FindSymbol(library, "GetOPTI"));
  void** table = get_opti ? get_opti() : nullptr;
  auto open_section = table ? SlotAs<OptiOpenSectionFn>(table, kOptiOpenSection) : nullptr;
  auto read_item = table ? SlotAs<OptiReadItemFn>(table, kOptiReadItem) : nullptr;
  if (open_section != nullptr && read_item != nullptr) {
    OptiSectionRequest request{"ToolChain"};
    void* section = open_section(&request, 1);
    if (OptiItem* found = read_item(section, item.c_str())) {
      // The text is copied here, before the item is released and the library unloaded, so the
      // result points into neither.
      if (found->has_value != 0 && found->value != nullptr) result = std::string(found->value);
      if (found->release != nullptr) found->release(found);
    }
  }
  os::FreeDynamicLibrary(library);
  return result;
}

std::vector<std::string> ToolFolderCandidates(const std::string& record_list) {
  for (const std::string& record : Split(record_list, '*')) {
    std::vector<std::string> fields = Split(record, '|');
    // Split never gives an empty vector, so fields[0] always exists. The first SDCC record
    // decides: with fewer than five fields the answer is empty and later records are not read.
    if (fields[0] != "SDCC") continue;
    if (fields.size() < 5) return {};
    std::vector<std::string> candidates;
    for (std::string& folder : Split(fields[4], '?')) {
      // An empty entry (a trailing "?") would otherwise stand for the host folder itself.
      if (!folder.empty()) candidates.push_back(std::move(folder));
    }
    return candidates;
  }
  return {};
}
