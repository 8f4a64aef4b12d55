#include "os/dynamic_library.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace os {
namespace {

using test_support::TestFolder;

TEST(DynamicLibraryTest, LoadsWindowsNameRelativeToCurrentFolder) {
  TestFolder dir;
  std::filesystem::create_directory(dir.posix() + "/Build");
  std::filesystem::copy_file(OS_TEST_LIBRARY, dir.posix() + "/Build/OrmMake.so");
  ASSERT_EQ(::chdir(dir.posix().c_str()), 0);

  void* library = LoadDynamicLibrary("Build\\OrmMake.dll");
  ASSERT_NE(library, nullptr);
  auto answer = reinterpret_cast<int (*)()>(FindSymbol(library, "PravexTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(FindSymbol(library, "Missing"), nullptr);
  FreeDynamicLibrary(library);

  EXPECT_EQ(LoadDynamicLibrary("Build\\Missing.dll"), nullptr);
  EXPECT_EQ(FindSymbol(nullptr, "PravexTestAnswer"), nullptr);
  // A bare name is looked for in the current folder only, never on the loader's path.
  EXPECT_EQ(LoadDynamicLibrary("libc.so.6"), nullptr);
}

}  // namespace
}  // namespace os
