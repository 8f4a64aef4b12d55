/*
 * Checks that LoadDynamicLibrary maps the Windows name "Build\OrmMake.dll" to the platform's
 * library file under the current folder. It also checks that FindSymbol finds an exported
 * function, returns null for an unknown name or a null library, and that a bare system library
 * name is not found.
 */
#include "os/dynamic_library.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace os {
namespace {

using test_support::TestFolder;

TEST(DynamicLibraryTest, LoadsWindowsNameRelativeToCurrentFolder) {
  TestFolder dir;
  std::filesystem::create_directory(dir.posix() + "/Build");
#ifdef _WIN32
  std::filesystem::copy_file(OS_TEST_LIBRARY, dir.posix() + "/Build/OrmMake.dll");
  const char* system_library = "kernel32.dll";
#else
  // The file is given the platform's suffix, which is the name the Windows-form request must
  // reach.
  std::filesystem::copy_file(OS_TEST_LIBRARY, dir.posix() + "/Build/OrmMake.so");
  const char* system_library = "libc.so.6";
#endif
  // Loading is relative to the current folder, so the test moves into its own folder first.
  std::filesystem::current_path(dir.posix());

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
  EXPECT_EQ(LoadDynamicLibrary(system_library), nullptr);
}

}  // namespace
}  // namespace os
