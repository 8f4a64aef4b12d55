// A project for the build engine's tests: the plug-in's test engine with a tool chain, a
// Debug configuration with its default sections, a scripted RunProcess and a make library
// stand-in that asks for every File and then for the project root.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testing/engine_test_support.h"

// The quoted path of a tool in the project's tool folder, as the engine builds its commands:
// "\"Z:\\sdcc\\bin\\sdcc\"" (with the system's program suffix).
std::string QuotedTool(const std::string& name);

struct BuildProject {
  BuildProject();
  ~BuildProject();

  // A File under parent with FileType and Output set as the host's NodeAdded sets them.
  XmlNode* AddFile(XmlNode* parent, const char* relative_path);
  // Re-reads the output names after a test changed the configuration.
  void Reload() { engine().SelectConfiguration(t.root.get(), "Debug"); }
  BuildEngine& engine() { return t.engine; }
  std::vector<std::string>& output() { return t.host.output; }
  std::string AllOutput() const;
  XmlNode* Section(const char* name) { return configuration->FindChild(name); }

  TestEngine t;
  XmlNode* configuration = nullptr;

  // RunProcess: every command line, answered by `run` (default: no output).
  std::vector<std::string> processes;
  std::function<std::string(const std::string& command)> run;

  // The make library: the commands FileCommand handed out, the output each command gives.
  std::vector<std::string> commands;
  std::function<std::string(const std::string& command)> tool_output;
  bool link_writes_output = true;  // the link command leaves the linker's file behind
  int32_t make_result = 1;
  int32_t out_of_date = 1;
  int32_t rebuild_all = -1;  // what MakeBuild was given
};
