// A small stand-in host for the plug-in's tests: the host slots, a project tree builder and an
// engine that never loads libraries and works on a file system in memory.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/memory_file_system.h"
#include "plugin/build_engine.h"
#include "abi/xml_node.h"
#include "project/host.h"

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// Appends a child element with the given attributes and returns it.
XmlNode* AddChild(XmlNode* parent, const char* name, Attributes attributes = {});

// The one host of the tests, behaving as the host stand-in does: ReplaceNode copies the copy's
// attributes into the live node (a live node handed over as its own copy is left alone),
// GetOrCreateChild finds or appends. Records what it was asked. Reached either as a Host or
// through the slots Install writes into a plug-in table.
struct FakeHost : public Host {
  FakeHost();
  ~FakeHost() override;
  void Install(void** plugin_table);

  void ReplaceNode(XmlNode* live, XmlNode* copy) override;
  XmlNode* GetOrCreateChild(XmlNode* parent, const char* name) override;
  void WriteOutput(const char* text) override { output.push_back(text); }
  int32_t RunProcess(const char*, const char*, char* buffer, int32_t size,
                     int32_t* length) override {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    if (length != nullptr) *length = 0;
    return -1;
  }
  int32_t MessageBox(const char*, const char*, HostButtons, HostIcon) override {
    return kHostAnswerNo;
  }

  std::vector<std::string> created;  // names handed to GetOrCreateChild, in call order
  int replacements = 0;
  std::vector<std::string> output;   // WriteOutput texts
};

// An engine for tests: no make library, a memory file system, preference items from a map,
// the fake host installed, and a project "Z:\w\demo.prj".
struct TestEngine {
  TestEngine();
  // Runs Initialize with a host record naming host folder Z:\host\ and item "ToolChains".
  int32_t Initialize(const char* project_path = "Z:\\w\\demo.prj");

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
