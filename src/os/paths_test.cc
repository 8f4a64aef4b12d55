#include "os/paths.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace os {
namespace {

using test_support::TestFolder;

TEST(PathsTest, ConvertsBothWays) {
  struct Case {
    const char* windows;
    const char* posix;
  };
  const Case kBoth[] = {
      {"Z:\\home\\me\\p", "/home/me/p"},
      {"Z:\\", "/"},
      {"src\\a.c", "src/a.c"},
      {"..\\inc\\x.h", "../inc/x.h"},
      {"", ""},
  };
  for (const Case& c : kBoth) {
    EXPECT_EQ(ToPosixPath(c.windows), c.posix) << c.windows;
    EXPECT_EQ(ToWindowsPath(c.posix), c.windows) << c.posix;
  }
  // Only Z: is the root; other drives live under /mnt; the way back always uses Z:.
  EXPECT_EQ(ToPosixPath("z:\\x"), "/x");
  EXPECT_EQ(ToPosixPath("Z:"), "/");
  EXPECT_EQ(ToPosixPath("C:\\Keil\\x.h"), "/mnt/c/Keil/x.h");
  EXPECT_EQ(ToPosixPath("Z:/usr/a"), "/usr/a");
  EXPECT_EQ(ToWindowsPath("/mnt/c/Keil"), "Z:\\mnt\\c\\Keil");
}

// In GBK "乗" is 0x81 0x5C and "俓" 0x82 0x5C: their second byte is the one of "\".
TEST(PathsTest, ASecondByteOfBackslashIsNoSeparator) {
  const std::string posix = reinterpret_cast<const char*>(u8"/p/乗/俓.c");
  EXPECT_EQ(ToPosixPath("Z:\\p\\乗\\俓.c"), posix);
  EXPECT_EQ(ToWindowsPath(posix), "Z:\\p\\乗\\俓.c");
  EXPECT_EQ(ToPosixPath("乗\\a.c"), reinterpret_cast<const char*>(u8"乗/a.c"));
  EXPECT_EQ(ResolvePath("Z:\\p", "乗\\..\\俓\\.\\a.c"), "Z:\\p\\俓\\a.c");
  EXPECT_EQ(LastSeparator("Z:\\p\\俓"), 4u);
  EXPECT_EQ(LastSeparator("俓"), std::string_view::npos);
}

TEST(PathsTest, ResolvesAgainstFolder) {
  struct Case {
    const char* path;
    const char* full;
  };
  const Case kCases[] = {
      {"Z:\\a\\b\\..\\c", "Z:\\a\\c"},
      {".\\x", "Z:\\w\\p\\x"},
      {"a\\.\\b", "Z:\\w\\p\\a\\b"},
      {"..\\..\\..\\..\\x", "Z:\\x"},  // ".." stops at the root
      {"Z:\\a\\\\b\\", "Z:\\a\\b"},     // doubled and trailing separators
      {"Z:\\", "Z:\\"},
      {"Z:\\..", "Z:\\"},
      {"/usr/share/sdcc/include/x.h", "Z:\\usr\\share\\sdcc\\include\\x.h"},
      {"src/a.c", "Z:\\w\\p\\src\\a.c"},
      {"\\top\\f", "Z:\\top\\f"},
      {"Z:rel", "Z:\\w\\p\\rel"},
      {"c:\\x\\..\\y", "C:\\y"},
  };
  for (const Case& c : kCases) EXPECT_EQ(ResolvePath("Z:\\w\\p", c.path), c.full) << c.path;
  EXPECT_EQ(ResolvePath("Z:\\w", ""), "");
  // A folder that is not absolute (a project path without a drive) must not recurse forever.
  EXPECT_EQ(ResolvePath("rel\\p", "a.c"), "Z:\\rel\\p\\a.c");
  EXPECT_EQ(ResolvePath("", "a.c"), "Z:\\a.c");
  EXPECT_EQ(ResolvePath("C:rel", "C:a.c"), "C:\\a.c");
}

TEST(PathsTest, FullPathNameUsesCurrentFolderAndLimit) {
  TestFolder folder;
  ASSERT_EQ(::chdir(folder.posix().c_str()), 0);
  EXPECT_EQ(FullPathName("sub\\..\\x.c"), folder.Win("x.c"));
  EXPECT_EQ(FullPathName(".\\"), folder.Win());
  EXPECT_EQ(FullPathName(""), "");

  std::string name(300, 'n');
  EXPECT_EQ(FullPathName("Z:\\" + name), "");
  EXPECT_EQ(FullPathName("Z:\\" + name, 303), "Z:\\" + name);
  EXPECT_EQ(FullPathName("Z:\\" + name, 302), "");
}

}  // namespace
}  // namespace os
