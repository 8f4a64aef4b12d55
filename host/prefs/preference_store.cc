// The host's preference store: GetOPTI hands out a table whose entries open a section of the
// profile file Preference.ini (kept next to this library) and read its items.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "os/dynamic_library.h"
#include "os/paths.h"
#include "os/profile.h"
#include "abi/export.h"
#include "abi/interface.h"

namespace {

struct Section {
  std::string name;
};

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Found once at load time: a library loaded through a relative name would otherwise be
// looked for in whatever folder the host makes current later.
std::string FindProfilePath() {
  std::string path = os::ModuleFileOf(reinterpret_cast<const void*>(&FindProfilePath));
  if (path.empty()) return "";
  path.erase(os::LastSeparator(path) + 1);
  return path + "Preference.ini";
}

const std::string& ProfilePath() {
  static const std::string path = FindProfilePath();
  return path;
}
const std::string& kLoadTimePath = ProfilePath();

// Handles stay valid while the library is loaded; the table has no entry to close them.
std::map<std::string, std::unique_ptr<Section>>& Sections() {
  static std::map<std::string, std::unique_ptr<Section>> sections;
  return sections;
}

void* OpenSection(OptiSectionRequest* request, int32_t /*mode*/) {
  if (request == nullptr || request->section_name == nullptr) return nullptr;
  std::string name = request->section_name;
  std::unique_ptr<Section>& section = Sections()[LowerCase(name)];
  if (!section) section = std::make_unique<Section>(Section{name});
  return section.get();
}

void ReleaseItem(OptiItem* item) {
  if (item == nullptr) return;
  std::free(const_cast<char*>(item->value));
  delete item;
}

OptiItem* ReadItem(void* handle, const char* item_name) {
  if (handle == nullptr || item_name == nullptr) return nullptr;
  const Section* section = static_cast<const Section*>(handle);
  bool found = false;
  for (const std::string& key : os::GetProfileKeys(ProfilePath(), section->name)) {
    if (LowerCase(key) == LowerCase(item_name)) found = true;
  }
  if (!found) return nullptr;
  std::string value = os::GetProfileString(ProfilePath(), section->name, item_name, "");
  char* copy = ::strdup(value.c_str());
  if (copy == nullptr) return nullptr;
  return new OptiItem{copy, value.empty() ? 0 : 1, &ReleaseItem};
}

}  // namespace

extern "C" PRAVEX_EXPORT void** GetOPTI(void) {
  static void* table[8] = {};
  table[kOptiOpenSection] = reinterpret_cast<void*>(&OpenSection);
  table[kOptiReadItem] = reinterpret_cast<void*>(&ReadItem);
  return table;
}
