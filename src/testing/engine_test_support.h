// An engine for the plug-in's tests that never loads libraries and works on a file system in
// memory, with the fake host installed in its slots.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abi/xml_node.h"
#include "plugin/build_engine.h"
#include "testing/fake_host.h"
#include "testing/memory_file_system.h"
#include "testing/test_tree.h"

// An engine for tests: no make library, a memory file system, preference items from a map,
// the fake host installed, and a project "Z:\w\demo.prj".
struct TestEngine {
  TestEngine();
  // Runs Initialize with a host record naming host folder Z:\host\ and item "ToolChains".
  int32_t Initialize(const char* project_path = "Z:\\w\\demo.prj");
  // A configuration `name` added to the project as the host adds one (filled with every
  // section by NodeAdded), and made the open project's active one.
  XmlNode* AddActiveConfiguration(const char* name = "Debug");

  os::MemoryFileSystem fs;
  FakeHost host;
  BuildEngine engine{BuildEngine::MakeLibrary::kSkip};
  std::map<std::string, std::string> preferences;
  HostDeviceInfo device_info{};
  DeviceRecord device{};
  double clock = 12.0;
  int32_t six[6] = {1, 2, 3, 4, 5, 6};
  HostInitInfo info{};
  std::unique_ptr<XmlNode> root;  // a HalvardProject with Configurations and Files
  XmlNode* configurations = nullptr;
  XmlNode* files = nullptr;
};
