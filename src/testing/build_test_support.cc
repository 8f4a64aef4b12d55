/*
 * This file hooks a BuildProject into its TestEngine by writing three C functions into the
 * engine's plug-in and make tables. Those functions reach the project through the file-level
 * `current` pointer, which each constructor sets and the destructor clears, so they act on the
 * most recently constructed project. FakeMakeBuild asks the engine for a command for each File,
 * using the project's `out_of_date`, and then for the project root, which is always passed as out
 * of date. Each command it gets is recorded, its scripted output is fed back through ToolOutput,
 * and the root's command can leave the linked file in the memory file system.
 */
#include "testing/build_test_support.h"

#include "os/platform.h"

#include <cstring>

#include "project/project_layout.h"

namespace {

BuildProject* current = nullptr;

void Ask(XmlNode* element, int32_t out_of_date) {
  ThreeWordText* text = current->engine().FileCommand(element, out_of_date);
  // A null result or null text gives an empty command, and then nothing is recorded, written or
  // fed back.
  std::string command = text && text->text ? std::string(text->text, text->length) : "";
  if (command.empty()) return;
  current->commands.push_back(command);
  if (element == current->t.root.get() && current->link_writes_output) {
    current->t.fs.AddFile(current->engine().LinkedFile(), "linked");
  }
  std::string output = current->tool_output ? current->tool_output(command) : "";
  current->engine().ToolOutput(output.data(), static_cast<int32_t>(output.size()));
}

extern "C" int32_t FakeMakeBuild(const char*, int32_t rebuild_all) {
  current->rebuild_all = rebuild_all;
  WalkFiles(FindFilesElement(current->t.root.get()),
            [](XmlNode* file) { Ask(file, current->out_of_date); });
  Ask(current->t.root.get(), 1);
  return current->make_result;
}

extern "C" int32_t FakeMakeCompileFile(const char*, XmlNode* file) {
  size_t before = current->commands.size();
  Ask(file, 1);
  // Reports 1 only when Ask recorded a command for the file.
  return current->commands.size() > before ? 1 : 0;
}

extern "C" int32_t FakeRunProcess(const char* command, const char*, char* buffer, int32_t size,
                                  int32_t* length) {
  current->processes.push_back(command);
  std::string output = current->run ? current->run(command) : "";
  // This keeps room for the terminating null: with size 8, a 10-character output is cut to 7
  // characters, and 8 bytes are copied.
  if (output.size() >= static_cast<size_t>(size)) output.resize(size - 1);
  std::memcpy(buffer, output.c_str(), output.size() + 1);
  *length = static_cast<int32_t>(output.size());
  return 1;
}

}  // namespace

std::string QuotedTool(const std::string& name) {
  return "\"Z:\\sdcc\\bin\\" + name + os::kExeSuffix + "\"";
}

BuildProject::BuildProject() {
  current = this;
  BuildEngine& e = t.engine;
  e.plugin_table[kSlotRunProcess] = reinterpret_cast<void*>(&FakeRunProcess);
  e.make_table[kMakeBuild] = reinterpret_cast<void*>(&FakeMakeBuild);
  e.make_table[kMakeCompileFile] = reinterpret_cast<void*>(&FakeMakeCompileFile);
  // The tool files exist before Initialize, so they can be found in Z:\sdcc\bin, the tool-chain
  // folder named by the preference item set below.
  for (const char* tool : {"sdcc", "sdas8051", "s51"}) {
    t.fs.AddFile(std::string("Z:\\sdcc\\bin\\") + tool + os::kExeSuffix, "");
  }
  t.preferences["ToolChains"] = "SDCC||||Z:\\sdcc\\bin";
  t.Initialize();
  e.project_root = t.root.get();
  configuration = AddChild(t.configurations, "Configuration", {{"Name", "Debug"}});
  e.InitializeNode(configuration);
  Reload();
  // Clears the output and replacement count left by setup, so tests see only what their own calls
  // produce.
  t.host.output.clear();
  t.host.replacements = 0;
}

BuildProject::~BuildProject() { current = nullptr; }

XmlNode* BuildProject::AddFile(XmlNode* parent, const char* relative_path) {
  XmlNode* file = AddChild(parent, "File", {{"RelativePath", relative_path}});
  engine().InitializeNode(file);
  return file;
}

std::string BuildProject::AllOutput() const {
  std::string all;
  for (const std::string& text : t.host.output) all += text;
  return all;
}
