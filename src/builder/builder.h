// The build side of the plug-in: the tool chain it found, the active configuration's output
// names, the counters of a build, the object list and the dependency map, and the steps that
// compile, assemble, link, clean, scan and answer the make library. The plug-in object derives
// from it and adds the host's entry points.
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
#include "project/project_session.h"

class XmlNode;

// Source path (absolute) to the headers it includes (project-relative), both byte-ordered.
using DependencyMap = std::map<std::string, std::set<std::string>>;

// (absolute source path, object name) for a source; (path, path) for a library.
using ObjectList = std::vector<std::pair<std::string, std::string>>;

class Builder : public ProjectSession {
 public:
  Builder(Host* host, os::FileSystem* file_system);
  ~Builder() override;

  // Defaults for a Configuration, FileType/Output for a File; the plug-in object knows how.
  virtual void InitializeNode(XmlNode* node) = 0;

  // --- The active configuration (configuration.cc) ---
  void ReloadOutputSettings();
  int32_t CheckConfiguration();
  void ReadSearchPaths();
  std::string ReadSourcePaths();
  void RenameConfigurationFolders(const std::string& new_name);

  // --- Building ---
  int32_t Build(int32_t rebuild);
  int32_t CompileFile(XmlNode* file);
  void Clean();
  void RemoveLinkerCompanions(const std::function<void(const std::string&)>& remove,
                              const std::function<std::string(const std::string&)>& in_intermediate);
  ThreeWordText* FileCommand(XmlNode* element, int32_t out_of_date);
  // The command FileCommand would hand out for an out-of-date element, with no side effect.
  ThreeWordText* QueryCommand(XmlNode* element);
  void ToolOutput(const char* text, int32_t length);
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::string Translate(const char* text, int32_t length);  // counts into the counters
  int32_t CommandForElement(XmlNode* element);               // fills pending_command
  int32_t NeedsCompile(XmlNode* file);
  std::string AssembleFile(XmlNode* file);
  void CollectObjects(XmlNode* element);                     // appends to objects
  void PlaceOutputFiles();
  std::string LinkedFile() const;  // what the last link command writes
  void RemoveLinkResults();        // after a failed link
  int32_t ShowMemorySummary(const std::string& path);
  void ClearFilterMarks(XmlNode* first);
  std::string UniqueObjectName(const std::string& source_path);  // x.rel, x@0.rel, ...
  std::string ObjectFolder() const;  // where objects live: the intermediate folder
  void RunUserCommands(XmlNode* user_section, const char* key);
  // The branches of CommandForElement: a C or C++ file, an assembler file, the project root.
  int32_t CompileCommand(XmlNode* file, XmlNode* configuration);
  int32_t AssembleCommand(XmlNode* file, XmlNode* configuration);
  int32_t LinkCommand(XmlNode* root, XmlNode* configuration);

  // --- Dependencies and lookups ---
  void FillDependencies();
  int32_t ScanFile(const std::string& relative_path);
  int32_t ScanFile(const std::string& relative_path, XmlNode* file);  // file: its element
  int32_t HeadersNewerThan(const std::string& source, int64_t object_time);
  int32_t LookupFile(const char* path, char* buffer, int32_t size, int32_t first);
  int32_t LookupInclude(char* buffer, int32_t size, int32_t first);
  int32_t LookupSource(char* buffer, int32_t size, int32_t first);

  // --- State ---
  void* make_table[kMakeTableSize] = {};

  std::string assembler_command, compiler_command, second_compiler_command, linker_command,
      librarian_command;
  std::string toolchain_folder;
  int32_t toolchain_generation = 3;
  int32_t tools_found = 1;
  std::string device_folder;
  std::string output_folder, intermediate_folder, output_file_name, debug_file_name;
  int32_t output_type = 0;

  int32_t error_count = 0;
  int32_t warning_count = 0;
  int32_t link_flag = 0;
  int32_t raw_output = 0;
  int32_t full_rebuild = 0;
  int32_t suppress_file_walk = 0;
  bool composing_only = false;  // QueryCommand at work: compose, change nothing
  std::string pending_command;
  std::string produced_hex, produced_debug, produced_stem;
  ObjectList objects;

  DependencyMap dependencies;
  // Lookup cursors, shared by all callers as the host expects.
  std::string lookup_file_key;
  std::set<std::string>::const_iterator lookup_file_cursor;
  bool lookup_file_valid = false;
  size_t lookup_file_index = 0;  // an index survives a rescan that replaces the set
  std::vector<std::string> include_list, source_list;
  size_t include_cursor = 0, source_cursor = 0;

  ThreeWordText command_result{};  // FileCommand's result text

  // Reads one item of the preference store's "ToolChain" section; nullopt when the library,
  // its entry or a value is missing. The plug-in object sets it; tests replace it.
  std::function<std::optional<std::string>(const std::string& item)> read_preference;
};
