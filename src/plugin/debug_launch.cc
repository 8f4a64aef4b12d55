// Filling the debugger's launch record, and finding a module's source for the debugger.
#include <cstdio>
#include <cstring>
#include <string>

#include "plugin/build_engine.h"
#include "plugin/entry_points.h"
#include "project/project_layout.h"
#include "project/stored_paths.h"
#include "abi/xml_node.h"

namespace {

// Copies text with its terminator when it fits; otherwise leaves an empty text rather than a
// cut-off path.
void CopyWhole(const std::string& text, char* buffer, size_t size) {
  // The buffer must also hold the terminator, so a 15-character path needs 16 bytes.
  if (text.size() < size) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
  } else if (size > 0) {
    // A zero size leaves the buffer untouched.
    buffer[0] = '\0';
  }
}

// "(driver),a,b": the driver text, then two integers.
void ReadHardwareDebug(const char* text, DebugLaunchRecord* record) {
  // Any malformed text leaves the record as it was. "(drv),0,1" gives hw_load 0, hw_run_to_main 1
  // and driver "drv". "(),1,1" sets both numbers but leaves driver_name unwritten. A longer driver
  // name is cut to fit the field.
  if (text[0] != '(') return;
  const char* close = std::strchr(text, ')');
  if (close == nullptr) return;
  int32_t load = 0, run_to_main = 0;
  if (std::sscanf(close + 1, ",%d,%d", &load, &run_to_main) != 2) return;
  record->hw_load = load;
  record->hw_run_to_main = run_to_main;
  size_t length = static_cast<size_t>(close - text - 1);
  if (length == 0) return;
  if (length >= sizeof record->driver_name) length = sizeof record->driver_name - 1;
  std::memcpy(record->driver_name, text + 1, length);
  record->driver_name[length] = '\0';
}

}  // namespace

// Steps run in order. The clock goes to the host before the cache check, so it is delivered even
// when the answer is 0. The software values are written before the output paths and the hardware
// text. Once SWDbg exists the result is 1, even without HWDbg.
int32_t BuildEngine::PrepareDebug(DebugLaunchRecord* record) {
  if (record == nullptr) return 0;
  XmlNode* configuration = ActiveConfiguration();
  if (configuration == nullptr) return 0;
  double clock = 0.0;
  configuration->GetAttributeDouble("CLK", &clock);
  if (host_clock_pointer != nullptr) *host_clock_pointer = clock;
  if (cached_configuration == nullptr) return 0;
  debug_block.source_lookup = &PluginSourceLookup;

  XmlNode* debug = configuration->FindChild("SDCC_Debug");
  if (debug == nullptr) return 0;
  debug->GetAttributeInt("DBGType", &record->debug_type);
  const char* software = debug->GetAttribute("SWDbg");
  if (software == nullptr) return 0;
  int32_t load = 0, run_to_main = 0;
  // The parse result is not checked: values that do not parse stay 0.
  std::sscanf(software, "%d,%d", &load, &run_to_main);
  record->sw_load = load;
  record->sw_run_to_main = run_to_main;

  // Output type 0 fills both paths. Any other type empties the debug file and leaves output_path
  // as it was.
  if (output_type == 0) {
    CopyWhole(output_folder + "\\" + output_file_name, record->output_path,
              sizeof record->output_path);
    CopyWhole(output_folder + "\\" + debug_file_name, debug_block.debug_file,
              sizeof debug_block.debug_file);
  } else {
    debug_block.debug_file[0] = '\0';
  }
  record->debug_block = &debug_block;
  if (const char* hardware = debug->GetAttribute("HWDbg")) ReadHardwareDebug(hardware, record);
  return 1;
}

// length is ignored. The module must equal a file's Output attribute without its extension. The
// first match in walk order wins, and the buffer is written only if the whole path and its
// terminator fit.
int32_t BuildEngine::SourceLookup(const char* module, int32_t /*length*/, char* buffer,
                                  int32_t size) {
  if (project_root == nullptr || module == nullptr || module[0] == '\0') return 0;
  std::string found;
  bool matched = false;
  WalkFiles(FindFilesElement(project_root), [&](XmlNode* file) {
    if (matched) return;
    const char* output = file->GetAttribute("Output");
    if (output == nullptr) return;
    if (PathWithoutExtension(output) != module) return;
    const char* relative_path = file->GetAttribute("RelativePath");
    if (relative_path == nullptr) return;
    found = ResolveProjectPath(relative_path);
    matched = true;
  });
  if (!matched || buffer == nullptr || size <= 0 || found.size() >= static_cast<size_t>(size)) {
    return 0;
  }
  std::memcpy(buffer, found.c_str(), found.size() + 1);
  return 1;
}
