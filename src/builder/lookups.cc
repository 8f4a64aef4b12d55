// The host's three enumerations: a source's headers, the include folders, the source folders.
// Each copies its text only when the whole text and its NUL fit the caller's buffer, and
// answers 0 otherwise, so a short buffer is never overrun and never gets a cut path.
#include <cstring>
#include <string>
#include <vector>

#include "builder/builder.h"
#include "abi/xml_node.h"

namespace {

// Returns 1 only when the text and its NUL fit. With size 8, a 7-character text is copied, while
// an 8-character one leaves an empty string and returns 0.
int32_t CopyWhole(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (text.size() >= static_cast<size_t>(size)) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

// Adds the piece before each separator; a trailing piece without one is left out.
void AddPieces(const std::string& text, char separator, std::vector<std::string>* list) {
  // For example, "a||b|" with '|' gives "a" and "b", because the empty piece is dropped, while
  // "a|b" gives only "a".
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    if (at > start) list->push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Adds the bar that AddPieces needs in order to keep the value. Null or empty gives an empty
// string.
std::string WithBar(const char* value) {
  return value != nullptr && value[0] != '\0' ? std::string(value) + "|" : std::string();
}

// The cursor advances only after a successful copy, so a caller whose buffer was too short can ask
// for the same entry again with a larger one.
int32_t NextEntry(const std::vector<std::string>& list, size_t* cursor, char* buffer,
                  int32_t size) {
  if (*cursor >= list.size()) return 0;
  if (CopyWhole(list[*cursor], buffer, size) == 0) return 0;
  ++*cursor;
  return 1;
}

}  // namespace

// A non-zero first restarts at the first header of path. A zero first moves on only when the
// previous call used the same path, and gives 0 otherwise. Each call walks the set from its
// beginning to the index.
int32_t Builder::LookupFile(const char* path, char* buffer, int32_t size, int32_t first) {
  if (path == nullptr) return 0;
  auto entry = dependencies.find(path);
  if (entry == dependencies.end()) return 0;
  if (first != 0 || !lookup_file_valid || lookup_file_key != path) {
    if (first == 0) return 0;
    lookup_file_key = path;
    lookup_file_index = 0;
    lookup_file_valid = true;
  } else {
    ++lookup_file_index;
  }
  if (lookup_file_index >= entry->second.size()) return 0;
  auto member = entry->second.begin();
  std::advance(member, static_cast<long>(lookup_file_index));
  return CopyWhole(*member, buffer, size);
}

int32_t Builder::LookupInclude(char* buffer, int32_t size, int32_t first) {
  // A non-zero first rebuilds the list from the defaults and the active configuration; later calls
  // only continue through it.
  if (first != 0) {
    ReadSearchPaths();
    include_list.clear();
    include_cursor = 0;
    XmlNode* configuration = ActiveConfiguration();
    // With no active configuration the list stays empty, so this and every following call give 0.
    if (configuration == nullptr) return 0;
    std::string text = defaults.include_paths.empty() ? std::string()
                                                      : defaults.include_paths + "|";
    XmlNode* asm_section = configuration->FindChild("SDCC_AsmParam");
    XmlNode* c_section = configuration->FindChild("SDCC_CParam");
    // Configured folders are read only when both the assembler and the compiler sections exist.
    if (asm_section != nullptr && c_section != nullptr) {
      text += WithBar(asm_section->GetAttribute("Inc"));
      text += WithBar(c_section->GetAttribute("Inc"));
    }
    AddPieces(text, '|', &include_list);
    // The two device folders always come last, after every configured folder.
    include_list.push_back(device_folder + "\\..\\include\\mcs51");
    include_list.push_back(device_folder + "\\..\\include");
  }
  return NextEntry(include_list, &include_cursor, buffer, size);
}

int32_t Builder::LookupSource(char* buffer, int32_t size, int32_t first) {
  if (first != 0) {
    source_list.clear();
    source_cursor = 0;
    std::string text = ReadSourcePaths();
    if (text.empty()) return 0;
    // The added ';' lets the last folder count even without a trailing separator.
    AddPieces(text + ";", ';', &source_list);
  }
  return NextEntry(source_list, &source_cursor, buffer, size);
}
