// Initialize: the tool-chain folder from the host's preference store, the tool paths, and the
// copies of the host's start-up values.
#include <cstring>

#include "os/file_system.h"
#include "os/paths.h"
#include "os/platform.h"
#include "plugin/build_engine.h"
#include "plugin/preferences.h"
#include "project/stored_paths.h"

namespace {

constexpr size_t kMaxPath = 260;

// The host's fixed-size fields need not end in a NUL; strnlen stops at the end of the field.
std::string FixedText(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

// Any entry whose name contains s51 plus the executable suffix counts, not only an exact match.
bool FolderHoldsSimulator(os::FileSystem& fs, const std::string& folder) {
  const std::string simulator = std::string("s51") + os::kExeSuffix;
  for (const std::string& name : fs.ListFolder(folder)) {
    if (name.find(simulator) != std::string::npos) return true;
  }
  return false;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

// The clock pointer and the default settings are stored before the device-info check. So a
// start-up without device info still records them and returns 1, but leaves the tool chain and the
// project untouched. Zero values and null pointers keep what an earlier start-up stored.
int32_t BuildEngine::Initialize(HostInitInfo* info) {
  if (info == nullptr) return 0;
  host_clock_pointer = info->clock;
  defaults.SetHostInitInfo(info);
  if (info->device_info == nullptr) return 1;

  host_folder = info->host_folder ? info->host_folder : "";
  // The tool-chain search below starts with the host folder current.
  fs->SetCurrentFolder(host_folder);
  std::optional<std::string> records;
  if (info->toolchain_item != nullptr) records = read_preference(info->toolchain_item);
  SetUpToolChain(records.value_or(""));

  if (info->value1 != 0) host_value1 = info->value1;
  if (info->project_path != nullptr) {
    project_path = info->project_path;
    project_folder = PathFolder(project_path);
  }
  host_text4 = info->text4 ? info->text4 : "";
  if (info->six_values != nullptr) std::memcpy(host_six_values, info->six_values, sizeof host_six_values);
  if (info->clock != nullptr) host_clock = *info->clock;

  const HostDeviceInfo& device = *info->device_info;
  device_name = FixedText(device.device_name, sizeof device.device_name);
  if (device.value1 != 0) device_values[0] = device.value1;
  if (device.value2 != 0) device_values[1] = device.value2;
  if (device.value3 != 0) device_values[2] = device.value3;
  device_text1 = FixedText(device.text1, sizeof device.text1);
  device_text2 = FixedText(device.text2, sizeof device.text2);
  device_folder = FixedText(device.folder, sizeof device.folder);
  return 1;
}

void BuildEngine::SetUpToolChain(const std::string& record_list) {
  // Every candidate is examined and a later one that qualifies wins.
  std::string chosen;
  // With candidates Z:\t1 (holding s51) and Z:\t2 (without it), t1 is chosen twice. Then t2 is
  // chosen because it exists, and it stays chosen although it lacks s51. A candidate that does not
  // exist as given is entered under host_folder, which ends in a separator, and is chosen only if
  // it holds s51.
  for (const std::string& candidate : ToolFolderCandidates(record_list)) {
    bool entered;
    if (fs->Exists(candidate)) {
      chosen = candidate;
      entered = fs->SetCurrentFolder(candidate);
    } else {
      entered = fs->SetCurrentFolder(host_folder + candidate);
    }
    // A folder we could not enter must not be judged by the folder we are still in.
    if (entered && FolderHoldsSimulator(*fs, fs->CurrentFolder())) chosen = candidate;
  }
  // Back in the host folder, so a relative choice such as sdcc\bin resolves to host_folder plus
  // that text. This also leaves the current folder as the host had it.
  fs->SetCurrentFolder(host_folder);
  toolchain_folder.clear();
  if (!chosen.empty()) {
    toolchain_folder = os::ResolvePath(fs->CurrentFolder(), chosen);
    // A folder longer than kMaxPath is dropped, and the commands below are then built without a
    // folder.
    if (toolchain_folder.size() > kMaxPath) toolchain_folder.clear();
  }

  const std::string& folder = toolchain_folder;
  const std::string suffix = os::kExeSuffix;
  // The commands are built even with no folder, giving texts such as \sdcc plus the suffix. The
  // second compiler and the linker are the compiler itself.
  assembler_command = folder + "\\sdas8051" + suffix;
  compiler_command = folder + "\\sdcc" + suffix;
  second_compiler_command = compiler_command;
  linker_command = compiler_command;
  librarian_command = folder + "\\sdcclib" + suffix;
  toolchain_generation = 3;
  // Generation 3 needs sdas8051. Otherwise asx8051 is assumed with generation 2, whether or not
  // that file exists.
  if (folder.empty() || !fs->Exists(assembler_command)) {
    assembler_command = folder + "\\asx8051" + suffix;
    toolchain_generation = 2;
  }
  // Quotes go on only when both the assembler and the compiler exist, so paths with spaces stay
  // one argument. Otherwise every command stays unquoted.
  if (!folder.empty() && fs->Exists(assembler_command) && fs->Exists(compiler_command)) {
    tools_found = 1;
    for (std::string* path : {&assembler_command, &compiler_command, &second_compiler_command,
                              &linker_command, &librarian_command}) {
      *path = Quoted(*path);
    }
  } else {
    tools_found = 0;
  }
}
