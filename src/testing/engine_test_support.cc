#include "testing/engine_test_support.h"

#include <cstdlib>
#include <cstring>

#include "os/paths.h"
#include "ui/device/device_db.h"

namespace {

FakeHost* current_host = nullptr;

extern "C" void FakeReplaceNode(XmlNode* live, XmlNode* copy) {
  current_host->ReplaceNode(live, copy);
}

extern "C" XmlNode* FakeGetOrCreateChild(XmlNode* parent, const char* name, int32_t) {
  return current_host->GetOrCreateChild(parent, name);
}

extern "C" void FakeWriteOutput(const char* text, int32_t) { current_host->WriteOutput(text); }

}  // namespace

XmlNode* AddChild(XmlNode* parent, const char* name, Attributes attributes) {
  XmlNode* child = new XmlNode(name);
  for (const auto& [key, value] : attributes) child->SetAttribute(key, value);
  parent->AppendChild(child);
  return child;
}

FakeHost::FakeHost() { current_host = this; }

void FakeHost::ReplaceNode(XmlNode* live, XmlNode* copy) {
  ++replacements;
  if (live == copy) return;
  for (XmlAttribute* a = copy->FirstAttribute(); a != nullptr; a = copy->NextAttribute(a)) {
    live->SetAttribute(a->name.c_str(), a->value.c_str());
  }
}

XmlNode* FakeHost::GetOrCreateChild(XmlNode* parent, const char* name) {
  created.push_back(name);
  if (XmlNode* child = parent->FindChild(name)) return child;
  return AddChild(parent, name);
}
FakeHost::~FakeHost() { current_host = nullptr; }

void FakeHost::Install(void** plugin_table) {
  plugin_table[kSlotReplaceNode] = reinterpret_cast<void*>(&FakeReplaceNode);
  plugin_table[kSlotGetOrCreateChild] = reinterpret_cast<void*>(&FakeGetOrCreateChild);
  plugin_table[kSlotWriteOutput] = reinterpret_cast<void*>(&FakeWriteOutput);
}

TestEngine::TestEngine() : root(new XmlNode("HalvardProject")) {
  // Sheets load the host's device database from beside the host's program: the build's.
  if (const char* build = std::getenv("PRAVEX_BUILD_DIR")) {
    SetHostProgramFolderForTesting(os::ToWindowsPath(std::string(build) + "/host"));
  }
  engine.fs = &fs;
  host.Install(engine.plugin_table);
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
