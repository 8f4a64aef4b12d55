// The one plug-in object: the interface tables, the tool chain, the active configuration's
// output names, the build's counters and the dependency map. Its operations are implemented
// across the plug-in's folders: start-up and services here (build_engine.cc), building in
// src/build, the settings sheet in src/ui/sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "abi/interface.h"
#include "project/project_defaults.h"

class XmlNode;
namespace os {
class FileSystem;
}

// Source path (absolute) to the headers it includes (project-relative), both byte-ordered.
using DependencyMap = std::map<std::string, std::set<std::string>>;

// (absolute source path, object name) for a source; (path, path) for a library.
using ObjectList = std::vector<std::pair<std::string, std::string>>;

struct DebugBlock {
  SourceLookupFn source_lookup = nullptr;
  char debug_file[260] = {};
};

class BuildEngine {
 public:
  enum class MakeLibrary { kLoad, kSkip };
  explicit BuildEngine(MakeLibrary make = MakeLibrary::kLoad);
  ~BuildEngine();
  BuildEngine(const BuildEngine&) = delete;
  BuildEngine& operator=(const BuildEngine&) = delete;

  // --- Entry points of the plug-in table (plugin/) ---
  int32_t Initialize(HostInitInfo* info);
  void NodeAdded(XmlNode* node);
  void SelectConfiguration(XmlNode* root, const char* name);
  int32_t ShowSettings(XmlNode* node);  // ui/sheet
  void Notify(int32_t code, const char* text);
  int32_t PrepareDebug(DebugLaunchRecord* record);
  void RegisterName(const char* key, const char* value);
  int32_t SourceLookup(const char* module, int32_t length, char* buffer, int32_t size);

  // --- Services shared by the build and the pages (plugin/) ---
  XmlNode* ActiveConfiguration() const;
  std::string ResolveProjectPath(const std::string& path) const;
  std::string MakeRelativePath(const std::string& path) const;
  void ReloadOutputSettings();
  int32_t CheckConfiguration();
  void ReadSearchPaths();
  std::string ReadSourcePaths();
  void RenameConfigurationFolders(const std::string& new_name);
  void NoteChangeLevel(int32_t level);
  // The first part of NodeAdded: defaults for a Configuration, FileType/Output for a File.
  void InitializeNode(XmlNode* node);
  // Project folder with its trailing "\" ("" when the project path has no "\").
  std::string ProjectFolderWithSeparator() const;
  // Calls a host slot only when the host filled it.
  void ReplaceNode(XmlNode* live, XmlNode* copy) const;
  XmlNode* GetOrCreateChild(XmlNode* parent, const char* name) const;
  void WriteOutput(const char* text) const;
  int32_t RunProcess(const std::string& command, const std::string& folder, char* buffer,
                     int32_t size, int32_t* length) const;
  void OpenProjectInMake();  // MakeProjectInfo to MakeTable slot 6
  // Steps 4 to 7 of the tool-chain set-up: picks the tool folder from the preference item's
  // record list and derives the tool paths. Uses host_folder and fs.
  void SetUpToolChain(const std::string& record_list);

  // --- Building (build/) ---
  int32_t Build(int32_t rebuild);
  int32_t CompileFile(XmlNode* file);
  void Clean();
  void RemoveLinkerCompanions(const std::function<void(const std::string&)>& remove,
                              const std::function<std::string(const std::string&)>& in_intermediate);
  ThreeWordText* FileCommand(XmlNode* element, int32_t out_of_date);
  void ToolOutput(const char* text, int32_t length);
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::string Translate(const char* text, int32_t length);  // counts into the counters
  int32_t CommandForElement(XmlNode* element);               // fills pending_command
  int32_t NeedsCompile(XmlNode* file);
  std::string AssembleFile(XmlNode* file);
  void CollectObjects(XmlNode* element);                     // appends to objects
  void PlaceOutputFiles();
  int32_t ShowMemorySummary(const std::string& path);
  void ClearFilterMarks(XmlNode* first);
  std::string UniqueObjectName(const std::string& source_path);  // x.rel, x@0.rel, ...
  std::string ObjectFolder() const;  // where objects live: the intermediate folder
  void RunUserCommands(XmlNode* user_section, const char* key);
  // The branches of CommandForElement: a C or C++ file, an assembler file, the project root.
  int32_t CompileCommand(XmlNode* file, XmlNode* configuration);
  int32_t AssembleCommand(XmlNode* file, XmlNode* configuration);
  int32_t LinkCommand(XmlNode* root, XmlNode* configuration);

  // --- Dependencies and lookups (build/) ---
  void FillDependencies();
  int32_t ScanFile(const std::string& relative_path);
  int32_t HeadersNewerThan(const std::string& source, int64_t object_time);
  int32_t LookupFile(const char* path, char* buffer, int32_t size, int32_t first);
  int32_t LookupInclude(char* buffer, int32_t size, int32_t first);
  int32_t LookupSource(char* buffer, int32_t size, int32_t first);

  // --- State ---
  void* plugin_table[kPluginTableSize] = {};
  void* make_table[kMakeTableSize] = {};
  // The host's clock value (HostInitInfo field 6). Only this pointer is kept: the record itself
  // may be gone after Initialize returns.
  double* host_clock_pointer = nullptr;
  ProjectDefaults defaults;
  os::FileSystem* fs;                 // the real file system unless a test swaps it

  std::string assembler_command, compiler_command, second_compiler_command, linker_command,
      librarian_command;
  std::string toolchain_folder;
  int32_t toolchain_generation = 3;
  int32_t tools_found = 1;
  std::string project_folder;  // without trailing "\"
  std::string project_path;
  std::string host_folder;     // with trailing "\"
  std::string active_configuration_name;
  XmlNode* project_root = nullptr;
  XmlNode* cached_configuration = nullptr;
  std::string output_folder, intermediate_folder, output_file_name, debug_file_name;
  int32_t output_type = 0;

  // Copies of the host's start-up values.
  int32_t host_value1 = 0;
  std::string host_text4;
  int32_t host_six_values[6] = {};
  double host_clock = 0.0;
  std::string device_name;
  int32_t device_values[3] = {};
  std::string device_text1, device_text2, device_folder;

  int32_t error_count = 0;
  int32_t warning_count = 0;
  int32_t link_flag = 0;
  int32_t raw_output = 0;
  int32_t full_rebuild = 0;
  int32_t change_level = 0;
  int32_t suppress_file_walk = 0;
  std::string pending_command;
  std::string produced_hex, produced_debug, produced_stem;
  ObjectList objects;
  std::map<std::string, std::string> names;  // RegisterName: lower-case key
  XmlNode* last_initialized = nullptr;
  DebugBlock debug_block;

  DependencyMap dependencies;
  // Lookup cursors, shared by all callers as the host expects.
  std::string lookup_file_key;
  std::set<std::string>::const_iterator lookup_file_cursor;
  bool lookup_file_valid = false;
  size_t lookup_file_index = 0;  // an index survives a rescan that replaces the set
  std::vector<std::string> include_list, source_list;
  size_t include_cursor = 0, source_cursor = 0;

  ThreeWordText command_result{};  // FileCommand's result text

  // Reads one item of the preference store's "ToolChain" section (the library under
  // host_folder); nullopt when the library, its entry or a value is missing. Tests replace it.
  std::function<std::optional<std::string>(const std::string& item)> read_preference;

 private:
  void LoadMakeLibrary();

  void* make_library_ = nullptr;
  char* make_name_text_ = nullptr;  // the "SDCC" text handed out in MakeTable slots 0 to 2
};

// The process-wide engine behind the exported tables.
BuildEngine& Engine();
