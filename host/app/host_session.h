// The host's side of a session with the plug-in: load it the way the real host does, hand it
// the host's entries and the start-up record, and drive it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "abi/interface.h"
#include "host/app/device_database.h"

namespace host {

// The folders where the plug-in may be, relative to the running program: its own folder
// (the build tree), then ../lib/pravex (an installation). POSIX form, no trailing "/".
std::vector<std::string> HostFolderCandidates();
// The first candidate holding Pravex.so; "" when none does.
std::string FindHostFolder();

class HostSession {
 public:
  HostSession() = default;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // The project the session is for, before Start: its configuration's device becomes the
  // plug-in's current device, and the drivers' settings texts it keeps are handed over.
  void UseProject(XmlNode* root, const std::string& configuration);

  // Makes host_folder (POSIX) current, loads the plug-in from it, fills the host's slots and
  // initialises the plug-in for the project file at project_path (POSIX, absolute). False
  // with a one-line reason when the plug-in cannot be loaded or refuses.
  bool Start(const std::string& host_folder, const std::string& project_path, std::string* error);

  void SelectConfiguration(XmlNode* root, const std::string& name);
  void NodeAdded(XmlNode* node);
  bool Build(bool rebuild);
  bool CompileFile(XmlNode* file);
  void Clean();
  // Afterwards the device chosen and the drivers' settings texts stored in the sheet are
  // recorded in the project.
  int32_t ShowSettings(XmlNode* node);
  // The headers the plug-in knows for a source file (its absolute path in the plug-in's
  // form), as project-relative paths.
  std::vector<std::string> Dependencies(const std::string& source);

  // The command line the plug-in would hand the make library for a C source element, asked
  // without side effects; "" when the element is not compiled.
  std::string SourceCommand(XmlNode* file);

  // Shows the make library's raw tool output to `observer` (see OrmMakeObserveOutput).
  void ObserveToolOutput(void (*observer)(const char* text, int32_t length));
  // Tells `planner` how many sources each build will compile, before the first (see
  // OrmMakeObservePlan).
  void ObservePlan(void (*planner)(int32_t sources));

  void** table() const { return table_; }
  const DeviceRecord& device() const { return device_; }
  const HostInitInfo& init_info() const { return info_; }

 private:
  void ChooseStartDevice(const std::string& host_folder);
  XmlNode* ActiveConfiguration() const;

  void** table_ = nullptr;
  XmlNode* root_ = nullptr;
  std::string configuration_;
  DeviceInfo device_info_copy_;             // what device_ points into
  std::vector<const char*> device_properties_array_;
  void* make_library_ = nullptr;
  std::string host_folder_;    // Windows form, with a trailing "\"
  std::string project_path_;   // Windows form
  std::string text4_;
  int32_t six_values_[6] = {};
  double clock_ = 12.0;        // MHz
  DeviceRecord device_{};
  HostDeviceInfo device_info_{};
  HostInitInfo info_{};
};

}  // namespace host
