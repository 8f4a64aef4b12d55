// The plug-in as the host meets it: the built library loaded by its file name from the host's
// folder, reached through its one export only, handed the host's records and a project tree
// the host made and owns. Nothing of the plug-in is linked in.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abi/interface.h"
#include "abi/xml_node.h"
#include "os/dynamic_library.h"
#include "os/file_system.h"
#include "os/paths.h"
#include "testing/test_support.h"

namespace {

// The host's side of the slots the plug-in calls while it sets up a tree.
std::vector<std::string> created;
std::string output;

XmlNode* HostGetOrCreateChild(XmlNode* parent, const char* name, int32_t /*zero*/) {
  if (parent == nullptr || name == nullptr) return nullptr;
  if (XmlNode* child = parent->FindChild(name)) return child;
  auto* child = new XmlNode(name);
  parent->AppendChild(child);
  created.push_back(name);
  return child;
}

void HostReplaceNode(XmlNode* live, XmlNode* copy) {
  for (XmlAttribute* a = copy->FirstAttribute(); a != nullptr; a = copy->NextAttribute(a)) {
    live->SetAttribute(a->name.c_str(), a->value.c_str());
  }
}

void HostWriteOutput(const char* text, int32_t /*zero*/) { output += text != nullptr ? text : ""; }

XmlNode* Add(XmlNode* parent, const char* name, const char* key = nullptr,
             const char* value = nullptr) {
  auto* child = new XmlNode(name);
  if (key != nullptr) child->SetAttribute(key, value);
  parent->AppendChild(child);
  return child;
}

std::vector<std::string> ChildNames(const XmlNode* node) {
  std::vector<std::string> names;
  for (XmlNode* c = node->first_child(); c != nullptr; c = c->next_sibling()) {
    names.push_back(c->NameText());
  }
  return names;
}

TEST(PluginLibrary, TheHostLoadsItAndItSetsUpTheHostsTree) {
  const char* build = std::getenv("PRAVEX_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  os::FileSystem& fs = os::RealFileSystem();
  const std::string saved = fs.CurrentFolder();
  const std::string host_folder = os::ToWindowsPath(std::string(build) + "/host");
  test_support::TestFolder project;
  const std::string project_path = project.Win("demo.prj");

  // As the host does: its own folder current, the plug-in loaded by its file name.
  ASSERT_TRUE(fs.SetCurrentFolder(host_folder));
  void* plugin = os::LoadDynamicLibrary("Pravex.dll");
  ASSERT_NE(plugin, nullptr);
  auto get_interface = reinterpret_cast<GetInterfaceFn>(os::FindSymbol(plugin, "GetInterface"));
  ASSERT_NE(get_interface, nullptr);
  void** table = get_interface();
  ASSERT_NE(table, nullptr);
  table[kSlotGetOrCreateChild] = reinterpret_cast<void*>(&HostGetOrCreateChild);
  table[kSlotReplaceNode] = reinterpret_cast<void*>(&HostReplaceNode);
  table[kSlotWriteOutput] = reinterpret_cast<void*>(&HostWriteOutput);

  DeviceRecord device{};
  device.vendor = "Atmel";
  device.name = "AT89C52";
  HostDeviceInfo device_info{};
  std::snprintf(device_info.device_name, sizeof device_info.device_name, "AT89C52");
  int32_t six_values[6] = {1, 2, 3, 4, 5, 6};
  double clock = 11.0592;
  std::string host_with_separator = host_folder + "\\";
  HostInitInfo info{};
  info.value1 = 1;
  info.host_folder = host_with_separator.c_str();
  info.project_path = project_path.c_str();
  info.text4 = "";
  info.six_values = six_values;
  info.clock = &clock;
  info.device = &device;
  info.device_info = &device_info;
  info.toolchain_item = "ToolChains";
  EXPECT_EQ(SlotAs<InitializeFn>(table, kSlotInitialize)(&info), 1);

  // The tree is the host's: its nodes, its allocations; the plug-in edits it through the
  // slots and through copies it makes and destroys itself.
  auto* root = new XmlNode("HalvardProject");
  XmlNode* configuration = Add(Add(root, "Configurations"), "Configuration", "Name", "Debug");
  XmlNode* files = Add(root, "Files");
  XmlNode* main_c = Add(files, "File", "RelativePath", ".\\main.c");
  XmlNode* header = Add(Add(files, "Filter", "Name", "inc"), "File", "RelativePath", "inc\\io.h");
  auto node_added = SlotAs<NodeAddedFn>(table, kSlotNodeAdded);
  for (XmlNode* node : {configuration, main_c, header}) node_added(node);
  SlotAs<SelectConfigurationFn>(table, kSlotSelectConfiguration)(root, "Debug");

  const std::vector<std::string> sections = {"SDCC_Output", "SDCC_List",     "SDCC_User",
                                             "SDCC_CParam", "SDCC_AsmParam", "SDCC_Linker",
                                             "SDCC_Debug"};
  EXPECT_EQ(created, sections);
  EXPECT_EQ(ChildNames(configuration), sections);
  EXPECT_STREQ(configuration->FindChild("SDCC_Output")->GetAttribute("OutName"),
               "0,.\\Debug\\demo");
  EXPECT_STREQ(main_c->GetAttribute("FileType"), "1");
  EXPECT_STREQ(main_c->GetAttribute("Output"), "main.rel");
  EXPECT_STREQ(header->GetAttribute("FileType"), "4");
  EXPECT_EQ(header->GetAttribute("Output"), nullptr);
  EXPECT_EQ(output, "");

  delete root;
  os::FreeDynamicLibrary(plugin);
  fs.SetCurrentFolder(saved);
}

}  // namespace
