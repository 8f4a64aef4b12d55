// The plug-in against the host's real stand-in libraries in the build's host folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "os/dynamic_library.h"
#include "os/file_system.h"
#include "os/paths.h"
#include "os/platform.h"
#include "plugin/build_engine.h"

namespace {

// Each test is skipped unless the build folder is named and both host libraries exist. The host
// folder is made current, as the host itself does, and TearDown restores the previous folder.
class HostLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("PRAVEX_BUILD_DIR");
    if (build == nullptr) GTEST_SKIP() << "PRAVEX_BUILD_DIR is not set";
    host_ = os::ToWindowsPath(std::string(build) + "/host");
    const std::string suffix = os::kLibrarySuffix;
    // The library suffix depends on the platform the test runs on.
    if (!fs_.Exists(host_ + "\\opt\\Preference" + suffix) ||
        !fs_.Exists(host_ + "\\Build\\OrmMake" + suffix)) {
      GTEST_SKIP() << "host stand-ins not built";
    }
    saved_folder_ = fs_.CurrentFolder();
    // The host makes its own folder current before loading the plug-in.
    ASSERT_TRUE(fs_.SetCurrentFolder(host_));
  }
  void TearDown() override {
    // An empty saved folder means SetUp stopped before changing folders, so there is nothing to
    // restore.
    if (!saved_folder_.empty()) fs_.SetCurrentFolder(saved_folder_);
  }

  os::FileSystem& fs_ = os::RealFileSystem();
  std::string host_;
  std::string saved_folder_;
};

TEST_F(HostLibraries, MakeLibraryFillsTheMakeTable) {
  // The default constructor loads the make library relative to the current folder, which is why
  // SetUp switches folders first.
  BuildEngine engine;
  ASSERT_NE(engine.make_table[kMakeModule], nullptr);
  EXPECT_EQ(engine.make_table[kMakeModule], engine.make_table[kMakeModule + 1]);
  EXPECT_STREQ(static_cast<const char*>(engine.make_table[kMakeNameText]), "SDCC");
  // 5 is the size of "SDCC" with its terminator and 4 is its length.
  EXPECT_EQ(reinterpret_cast<size_t>(engine.make_table[kMakeNameText + 1]), 5u);
  EXPECT_EQ(reinterpret_cast<size_t>(engine.make_table[kMakeNameText + 2]), 4u);
  for (int slot : {kMakeOpenProject, kMakeCompileFile, kMakeBuild, kMakeForwardTarget}) {
    EXPECT_NE(engine.make_table[slot], nullptr) << slot;
  }
}

TEST_F(HostLibraries, ToolChainComesFromThePreferenceStore) {
  // kSkip keeps the make library out, so only the preference path is exercised.
  BuildEngine engine(BuildEngine::MakeLibrary::kSkip);
  HostDeviceInfo device_info{};
  HostInitInfo info{};
  // The host folder is given with a trailing separator.
  std::string host_folder = host_ + "\\";
  info.host_folder = host_folder.c_str();
  info.device_info = &device_info;
  info.toolchain_item = "ToolChains";
  ASSERT_EQ(engine.Initialize(&info), 1);
  EXPECT_EQ(engine.toolchain_folder, host_ + "\\sdcc\\bin");
  // The tool folder points at the system's SDCC, which the Windows build has none of.
  const std::string sdcc = host_ + "\\sdcc\\bin\\sdcc" + os::kExeSuffix;
  // The tool checks run only where both tools exist.
  if (fs_.Exists(sdcc) && fs_.Exists(host_ + "\\sdcc\\bin\\sdas8051" + os::kExeSuffix)) {
    EXPECT_EQ(engine.tools_found, 1);
    EXPECT_EQ(engine.compiler_command, "\"" + sdcc + "\"");
  }
  engine.ReadSearchPaths();
  EXPECT_EQ(engine.defaults.include_paths, host_ + "\\sdcc\\include");
  EXPECT_EQ(engine.ReadSourcePaths(), "");
}

TEST_F(HostLibraries, PluginExportsOnlyGetInterface) {
  void* plugin = os::LoadDynamicLibrary(host_ + "\\Pravex.dll");
  ASSERT_NE(plugin, nullptr);
  auto get_interface = reinterpret_cast<GetInterfaceFn>(os::FindSymbol(plugin, "GetInterface"));
  ASSERT_NE(get_interface, nullptr);
  void** table = get_interface();
  EXPECT_EQ(get_interface(), table);
  EXPECT_EQ(SlotAs<NoOperationFn>(table, kSlotNoOperation)(), 0);
  // Neither the C++ engine accessor nor PluginSourceLookup is visible from outside the library.
  EXPECT_EQ(os::FindSymbol(plugin, "_Z6Enginev"), nullptr);
  EXPECT_EQ(os::FindSymbol(plugin, "PluginSourceLookup"), nullptr);
  os::FreeDynamicLibrary(plugin);
}

}  // namespace
