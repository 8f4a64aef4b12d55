// The one plug-in object: the interface tables and the host's entry points. The build itself
// (tool chain, output names, counters, dependency map and the build steps) is the Builder it
// derives from; the settings sheet it opens is in src/ui/sheet.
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
#include "builder/builder.h"
#include "plugin/slot_table_host.h"
#include "project/project_defaults.h"

class XmlNode;
namespace os {
class FileSystem;
}

struct DebugBlock {
  SourceLookupFn source_lookup = nullptr;
  char debug_file[260] = {};
};

class BuildEngine : public Builder {
 public:
  enum class MakeLibrary { kLoad, kSkip };
  explicit BuildEngine(MakeLibrary make = MakeLibrary::kLoad);
  ~BuildEngine() override;
  BuildEngine(const BuildEngine&) = delete;
  BuildEngine& operator=(const BuildEngine&) = delete;

  // --- Entry points of the plug-in table (plugin/) ---
  int32_t Initialize(HostInitInfo* info);
  void NodeAdded(XmlNode* node);
  void SelectConfiguration(XmlNode* root, const char* name);
  int32_t ShowSettings(XmlNode* node);
  void Notify(int32_t code, const char* text);
  int32_t PrepareDebug(DebugLaunchRecord* record);
  void RegisterName(const char* key, const char* value);
  int32_t SourceLookup(const char* module, int32_t length, char* buffer, int32_t size);

  // The first part of NodeAdded: defaults for a Configuration, FileType/Output for a File.
  void InitializeNode(XmlNode* node) override;
  void OpenProjectInMake();  // MakeProjectInfo to MakeTable slot 6
  // Steps 4 to 7 of the tool-chain set-up: picks the tool folder from the preference item's
  // record list and derives the tool paths. Uses host_folder and fs.
  void SetUpToolChain(const std::string& record_list);

  // --- State ---
  void* plugin_table[kPluginTableSize] = {};
  // The host's clock value (HostInitInfo field 6). Only this pointer is kept: the record itself
  // may be gone after Initialize returns.
  double* host_clock_pointer = nullptr;

  // Copies of the host's start-up values.
  std::string host_text4;
  int32_t host_six_values[6] = {};
  double host_clock = 0.0;
  std::string device_name;
  int32_t device_values[3] = {};
  std::string device_text1, device_text2;

  XmlNode* last_initialized = nullptr;
  DebugBlock debug_block;

 private:
  void LoadMakeLibrary();

  SlotTableHost slot_host_{plugin_table};

  void* make_library_ = nullptr;
  char* make_name_text_ = nullptr;  // the "SDCC" text handed out in MakeTable slots 0 to 2
};

// The process-wide engine behind the exported tables.
BuildEngine& Engine();
