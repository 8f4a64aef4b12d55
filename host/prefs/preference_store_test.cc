#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "abi/interface.h"

namespace {

std::string BuildDir() {
  const char* dir = std::getenv("PRAVEX_BUILD_DIR");
  return dir ? dir : ".";
}

// The store loaded from `folder`; it reads the Preference.ini beside it.
class Store {
 public:
  explicit Store(const std::string& library) {
    handle_ = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return;
    auto get = reinterpret_cast<GetOptiFn>(::dlsym(handle_, "GetOPTI"));
    if (get != nullptr) table_ = get();
  }
  ~Store() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  bool loaded() const { return table_ != nullptr; }

  // The item's value, "<missing>" when there is no item, "<empty>" when it holds no value.
  std::string Read(const char* section, const char* item) {
    OptiSectionRequest request{section};
    void* handle = SlotAs<OptiOpenSectionFn>(table_, kOptiOpenSection)(&request, 1);
    OptiItem* result = SlotAs<OptiReadItemFn>(table_, kOptiReadItem)(handle, item);
    if (result == nullptr) return "<missing>";
    std::string value = result->has_value ? result->value : "<empty>";
    result->release(result);
    return value;
  }

 private:
  void* handle_ = nullptr;
  void** table_ = nullptr;
};

TEST(PreferenceStoreTest, BuiltProfileNamesTheToolFolder) {
  Store store(BuildDir() + "/host/opt/Preference.so");
  ASSERT_TRUE(store.loaded()) << ::dlerror();
  std::string chains = store.Read("ToolChain", "ToolChains");
  // Name is field 1 and the candidate folders field 5.
  std::string expected_folder = "Z:" + BuildDir() + "/host/sdcc/bin";
  for (char& c : expected_folder) c = c == '/' ? '\\' : c;
  EXPECT_EQ(chains, "SDCC||||" + expected_folder + "|");
  EXPECT_NE(store.Read("ToolChain", "SDCCInclude").find("\\sdcc\\include"), std::string::npos);
  EXPECT_NE(store.Read("ToolChain", "SDCCLibrary").find("\\sdcc\\lib"), std::string::npos);
  EXPECT_EQ(store.Read("ToolChain", "SDCCSource"), "<empty>");
  EXPECT_EQ(::access((BuildDir() + "/host/sdcc/bin/s51").c_str(), X_OK), 0);
}

TEST(PreferenceStoreTest, ReadsTheProfileBesideItself) {
  char folder[] = "/tmp/pravex-prefs-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  std::string copy = std::string(folder) + "/Preference.so";
  {
    std::ifstream in(BuildDir() + "/host/opt/Preference.so", std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
    std::ofstream ini(std::string(folder) + "/Preference.ini");
    ini << "[Other]\nToolChains=wrong\n[TOOLCHAIN]\nToolChains = KEIL|a*SDCC||||x?y|\nBlank=\n";
  }
  {
    Store store(copy);
    ASSERT_TRUE(store.loaded());
    EXPECT_EQ(store.Read("toolchain", "toolchains"), "KEIL|a*SDCC||||x?y|");
    EXPECT_EQ(store.Read("ToolChain", "Blank"), "<empty>");
    EXPECT_EQ(store.Read("ToolChain", "Absent"), "<missing>");
    EXPECT_EQ(store.Read("NoSuchSection", "ToolChains"), "<missing>");
  }
  std::remove(copy.c_str());
  std::remove((std::string(folder) + "/Preference.ini").c_str());
  ::rmdir(folder);
}

}  // namespace
