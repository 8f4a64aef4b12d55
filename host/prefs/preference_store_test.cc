/*
 * Loads the preference store library, fetches its table through the exported GetOPTI entry, and
 * reads items through the table's open-section and read-item slots. One test reads the profile the
 * build produced and checks the tool folders it names. The other copies the library into a
 * temporary folder beside a hand-written Preference.ini. It then checks how section and item names
 * are matched and how blank and absent items read back.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "abi/interface.h"
#include "os/dynamic_library.h"
#include "os/paths.h"
#include "testing/test_support.h"

namespace {

// The suffix the built library file carries on this platform; the second test copies that file
// under the same suffix.
std::string LibrarySuffix() {
#ifdef _WIN32
  return ".dll";
#else
  return ".so";
#endif
}

std::string BuildDir() {
  // When the variable is unset, both tests look for the build tree under the working folder.
  const char* dir = std::getenv("PRAVEX_BUILD_DIR");
  return dir ? dir : ".";
}

// The store loaded from `folder`; it reads the Preference.ini beside it.
class Store {
 public:
  explicit Store(const std::string& library) {
    // The loader is given a Windows-style path with ".dll" appended to the library name.
    handle_ = os::LoadDynamicLibrary(os::ToWindowsPath(library + ".dll"));
    if (handle_ == nullptr) return;
    // A missing library or a missing GetOPTI export leaves table_ null, which loaded() reports, so
    // each test stops at its ASSERT before Read uses the table.
    auto get = reinterpret_cast<GetOptiFn>(os::FindSymbol(handle_, "GetOPTI"));
    if (get != nullptr) table_ = get();
  }
  ~Store() {
    os::FreeDynamicLibrary(handle_);
  }
  bool loaded() const { return table_ != nullptr; }

  // The item's value, "<missing>" when there is no item, "<empty>" when it holds no value.
  std::string Read(const char* section, const char* item) {
    OptiSectionRequest request{section};
    // The section is opened with mode 1 and its handle goes straight to the read-item slot; for an
    // unknown section the tests expect that read to give null, and so "<missing>".
    void* handle = SlotAs<OptiOpenSectionFn>(table_, kOptiOpenSection)(&request, 1);
    OptiItem* result = SlotAs<OptiReadItemFn>(table_, kOptiReadItem)(handle, item);
    if (result == nullptr) return "<missing>";
    // The value is copied into the string before release hands the item back, so the result does
    // not depend on the item afterwards.
    std::string value = result->has_value ? result->value : "<empty>";
    result->release(result);
    return value;
  }

 private:
  void* handle_ = nullptr;
  void** table_ = nullptr;
};

TEST(PreferenceStoreTest, BuiltProfileNamesTheToolFolder) {
  Store store(BuildDir() + "/host/opt/Preference");
  ASSERT_TRUE(store.loaded());
  std::string chains = store.Read("ToolChain", "ToolChains");
  // Name is field 1 and the candidate folders field 5.
  std::string expected_folder = "Z:" + BuildDir() + "/host/sdcc/bin";
  // Built with forward slashes, then turned into backslashes: a build folder "/b" gives
  // "Z:\b\host\sdcc\bin".
  for (char& c : expected_folder) c = c == '/' ? '\\' : c;
  EXPECT_EQ(chains, "SDCC||||" + expected_folder + "|");
  EXPECT_NE(store.Read("ToolChain", "SDCCInclude").find("\\sdcc\\include"), std::string::npos);
  EXPECT_NE(store.Read("ToolChain", "SDCCLibrary").find("\\sdcc\\lib"), std::string::npos);
  // The item exists but holds no value, which Read reports as "<empty>" rather than "<missing>".
  EXPECT_EQ(store.Read("ToolChain", "SDCCSource"), "<empty>");
  EXPECT_TRUE(std::filesystem::exists(BuildDir() + "/host/sdcc/bin/s51"));
}

TEST(PreferenceStoreTest, ReadsTheProfileBesideItself) {
  test_support::TestFolder folder("pravex-prefs");
  // An empty path means the temporary folder could not be made, so the test stops here.
  ASSERT_FALSE(folder.posix().empty());
  std::string copy = folder.Path("Preference");
  {
    // The inner block closes all three streams, so the copied library and Preference.ini are
    // complete on disk before the store loads them.
    std::string suffix = LibrarySuffix();
    std::ifstream in(BuildDir() + "/host/opt/Preference" + suffix, std::ios::binary);
    std::ofstream out(copy + suffix, std::ios::binary);
    out << in.rdbuf();
    std::ofstream ini(folder.Path("Preference.ini"));
    // [Other] holds a decoy ToolChains item; the [TOOLCHAIN] line has spaces around "=" and
    // characters such as * and ? in its value; Blank has an empty value.
    ini << "[Other]\nToolChains=wrong\n[TOOLCHAIN]\nToolChains = KEIL|a*SDCC||||x?y|\nBlank=\n";
  }
  {
    Store store(copy);
    ASSERT_TRUE(store.loaded());
    // Lower-case names still find [TOOLCHAIN] and ToolChains, the spaces around "=" are not part
    // of the value, and the decoy in [Other] is not picked up.
    EXPECT_EQ(store.Read("toolchain", "toolchains"), "KEIL|a*SDCC||||x?y|");
    EXPECT_EQ(store.Read("ToolChain", "Blank"), "<empty>");
    EXPECT_EQ(store.Read("ToolChain", "Absent"), "<missing>");
    EXPECT_EQ(store.Read("NoSuchSection", "ToolChains"), "<missing>");
  }
}

}  // namespace
