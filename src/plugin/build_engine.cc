// Construction of the one plug-in object, the host-slot wrappers and the small services the
// build and the settings pages share.
#include "plugin/build_engine.h"

#include <cstring>

#include "os/dynamic_library.h"
#include "os/file_system.h"
#include "plugin/preferences.h"
#include "project/three_word_text.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

namespace {

constexpr const char kToolChainName[] = "SDCC";

}  // namespace

// Constructor. read_preference reads host_folder when it is called, not when it is built, so it
// sees the folder that Initialize sets later. With kSkip no library is loaded and the make slots
// are left as they are.
BuildEngine::BuildEngine(MakeLibrary make) : Builder(&slot_host_, &os::RealFileSystem()) {
  read_preference = [this](const std::string& item) {
    return ReadToolChainPreference(host_folder, item);
  };
  if (make == MakeLibrary::kLoad) LoadMakeLibrary();
}

// make_library_ is set only after a load succeeds, so the library is freed only if it was loaded;
// delete[] on a null make_name_text_ does nothing.
BuildEngine::~BuildEngine() {
  if (make_library_ != nullptr) os::FreeDynamicLibrary(make_library_);
  delete[] make_name_text_;
}

void BuildEngine::LoadMakeLibrary() {
  // Relative to the current folder: the host makes its own folder current before loading us.
  void* library = os::LoadDynamicLibrary("Build\\OrmMake.dll");
  // If the load fails, no make slot is written here, and OpenProjectInMake later finds no open
  // function and returns.
  if (library == nullptr) return;
  make_library_ = library;
  size_t length = std::strlen(kToolChainName);
  // The engine owns this copy of the name and frees it in the destructor. The three slots hold the
  // text, its size with the terminator and its length: for "SDCC" that is 5 and 4.
  make_name_text_ = new char[length + 1];
  std::memcpy(make_name_text_, kToolChainName, length + 1);
  make_table[kMakeNameText] = make_name_text_;
  make_table[kMakeNameText + 1] = reinterpret_cast<void*>(length + 1);
  make_table[kMakeNameText + 2] = reinterpret_cast<void*>(length);
  // The same module handle goes into two adjacent slots.
  make_table[kMakeModule] = library;
  make_table[kMakeModule + 1] = library;
  auto entry = reinterpret_cast<OrmMakeEntryFn>(os::FindSymbol(library, "OrmMakeEntry"));
  // The library's entry gets the whole table, so slots the plug-in reads later, such as
  // kMakeOpenProject, are filled only if the symbol is found.
  if (entry != nullptr) entry(make_table);
}

// The root moves only when RootOf finds one. A null node still reaches OpenProjectInMake and
// InitializeNode, and InitializeNode records null as the last initialized node.
void BuildEngine::NodeAdded(XmlNode* node) {
  if (node != nullptr) {
    if (XmlNode* root = RootOf(node)) project_root = root;
  }
  OpenProjectInMake();
  InitializeNode(node);
}

void BuildEngine::SelectConfiguration(XmlNode* root, const char* name) {
  // Only a call with both arguments null is ignored. If just one is null, the root is still
  // replaced and a null name becomes "". Before a project path is known, only the root and the
  // name are stored.
  if (root == nullptr && name == nullptr) return;
  project_root = root;
  active_configuration_name = name ? name : "";
  if (project_path.empty()) return;
  OpenProjectInMake();
  ReloadOutputSettings();
}

// Code 1 drops the cached configuration, so PrepareDebug answers 0 until it is cached again. Code
// 3 renames folders after text, with null taken as "". Any other code is ignored.
void BuildEngine::Notify(int32_t code, const char* text) {
  if (code == 1) {
    cached_configuration = nullptr;
  } else if (code == 3) {
    RenameConfigurationFolders(text ? text : "");
  }
}

// Only ASCII letters are lowered, so "UV3.DLL" is stored as "uv3.dll". A repeated key overwrites
// the earlier value, and a null value is stored as "".
void BuildEngine::RegisterName(const char* key, const char* value) {
  if (key == nullptr) return;
  std::string lower = key;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  names[lower] = value ? value : "";
}

void BuildEngine::OpenProjectInMake() {
  auto open = SlotAs<MakeOpenProjectFn>(make_table, kMakeOpenProject);
  if (open == nullptr) return;
  MakeProjectInfo info{};
  info.compiler = MakeThreeWordText(compiler_command);
  info.second_compiler = MakeThreeWordText(second_compiler_command);
  info.assembler = MakeThreeWordText(assembler_command);
  info.linker = MakeThreeWordText(linker_command);
  // The project folder carries its trailing separator, for example "Z:\w\".
  info.project_folder = MakeThreeWordText(ProjectFolderWithSeparator());
  info.host_folder = MakeThreeWordText(host_folder);
  info.device_text = MakeThreeWordText(device_folder);
  info.toolchain_name = MakeThreeWordText(kToolChainName);
  info.root = project_root;
  open(&info);
  // The texts live only for the call: each is freed once open returns.
  for (ThreeWordText* text : {&info.compiler, &info.second_compiler, &info.assembler,
                              &info.linker, &info.project_folder, &info.host_folder,
                              &info.device_text, &info.toolchain_name}) {
    FreeThreeWordText(text);
  }
}
