/*
 * This file builds a TestEngine. Its engine reads and writes through the in-memory file system,
 * reaches the fake host through its plug-in table, and looks up preference items in the
 * `preferences` map. The host record `info` points into the TestEngine's own fields (six, clock,
 * device, device_info), so a test can change those before calling Initialize.
 */
#include "testing/engine_test_support.h"

#include <cstdlib>
#include <cstring>

#include "os/paths.h"
#include "ui/device/device_db.h"

TestEngine::TestEngine() : root(new XmlNode("HalvardProject")) {
  // Sheets load the host's device database from beside the host's program: the build's.
  if (const char* build = std::getenv("PRAVEX_BUILD_DIR")) {
    SetHostProgramFolderForTesting(os::ToWindowsPath(std::string(build) + "/host"));
  }
  engine.fs = &fs;
  host.Install(engine.plugin_table);
  // An item missing from the map yields nullopt, not an empty string, so a test can tell an unset
  // preference from an empty one.
  engine.read_preference = [this](const std::string& item) -> std::optional<std::string> {
    auto found = preferences.find(item);
    if (found == preferences.end()) return std::nullopt;
    return found->second;
  };
  configurations = AddChild(root.get(), "Configurations");
  files = AddChild(root.get(), "Files");
  std::strcpy(device_info.folder, "Z:\\host\\device");
  device.name = "AT89C52";
  info.host_folder = "Z:\\host\\";
  info.six_values = six;
  info.clock = &clock;
  info.device = &device;
  info.device_info = &device_info;
  info.toolchain_item = "ToolChains";
  fs.AddFolder("Z:\\host");
  fs.AddFolder("Z:\\w");
}

int32_t TestEngine::Initialize(const char* project_path) {
  info.project_path = project_path;
  return engine.Initialize(&info);
}

XmlNode* TestEngine::AddActiveConfiguration(const char* name) {
  XmlNode* configuration = AddChild(configurations, "Configuration", {{"Name", name}});
  // NodeAdded runs on the new configuration before it is made active, as the host does when it
  // adds one.
  engine.NodeAdded(configuration);
  engine.project_root = root.get();
  engine.active_configuration_name = name;
  return configuration;
}
