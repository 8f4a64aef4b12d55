// The build side of the plug-in: the tool chain it found, the active configuration's output
// names, the counters of a build, the dependency map, and the entry points that answer the
// host and the make library. The work itself is done by the steps (compile_step, assemble_step,
// link_step, clean_step, dependency_scan, memory_summary, message_translation), each made
// for one call from the state it needs. The plug-in object derives from it and adds the
// host's other entry points.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "abi/interface.h"
#include "builder/dependency_map.h"
#include "builder/link_step.h"
#include "builder/object_list.h"
#include "builder/output_layout.h"
#include "project/project_session.h"

class XmlNode;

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

  // --- The host's build, single-file compile and clean (build_driver.cc, steps.cc) ---
  int32_t Build(int32_t rebuild);
  int32_t CompileFile(XmlNode* file);
  void Clean();

  // --- The make library's callbacks (callbacks.cc) ---
  ThreeWordText* FileCommand(XmlNode* element, int32_t out_of_date);
  // The command FileCommand would hand out for an out-of-date element, with no side effect.
  ThreeWordText* QueryCommand(XmlNode* element);
  void ToolOutput(const char* text, int32_t length);
  int32_t CommandForElement(XmlNode* element);  // fills pending_command

  // --- The steps, made from the state they need (steps.cc) ---
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::string Translate(const char* text, int32_t length);  // counts into the counters
  int32_t NeedsCompile(XmlNode* file);
  std::string LinkedFile() const;  // what the last link command writes
  int32_t ShowMemorySummary(const std::string& path);
  std::string UniqueObjectName(const std::string& source_path) const;
  const std::string& ObjectFolder() const { return intermediate_folder; }
  OutputLayout Layout() const;
  LinkTools Tools() const;
  void FillDependencies();
  int32_t ScanFile(const std::string& relative_path);

  // --- The host's enumerations (lookups.cc) ---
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
  LinkProducts produced;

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

 private:
  // The branches of CommandForElement: a C or C++ file, an assembler file, the project root.
  int32_t CompileCommand(XmlNode* file, XmlNode* configuration);
  int32_t AssembleCommand(XmlNode* file, XmlNode* configuration);
  int32_t LinkCommand(XmlNode* root, XmlNode* configuration);
  std::string Assemble(XmlNode* file);
  // True when a tool chain was found; otherwise tells the user so and gives false.
  bool ToolChainReady() const;
  // Clears the element's Rebuild mark the way every change reaches the host: on a copy
  // handed to ReplaceNode.
  void ClearRebuildMark(XmlNode* node) const;
  void ClearFilterMarks(XmlNode* first);
  void ShowBuiltProgram();  // after a link without errors
};
