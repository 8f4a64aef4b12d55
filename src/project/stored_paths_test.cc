/*
 * Table tests for the stored-path helpers: relative naming against a folder with and without its
 * trailing separator, the resolving rule, and the split of a path into folder, name and extension.
 */
#include "project/stored_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectPathsTest, RelativeToFolder) {
  struct Case {
    const char* folder;
    const char* file;
    const char* relative;
  };
  // The shared-prefix case checks that matching is by whole components, and the dotted case checks
  // that . and .. in the file are collapsed first.
  const Case cases[] = {
      {"Z:\\work\\p", "Z:\\work\\p\\main.c", ".\\main.c"},
      {"Z:\\work\\p\\", "Z:\\work\\p\\src\\a.c", ".\\src\\a.c"},
      {"Z:\\work\\p", "Z:\\work\\lib\\x.c", "..\\lib\\x.c"},
      {"Z:\\work\\p", "Z:\\other\\y\\z.c", "..\\..\\other\\y\\z.c"},
      {"Z:\\work\\p", "Z:\\work\\p2\\a.c", "..\\p2\\a.c"},  // a shared prefix is not a folder
      {"Z:\\work\\p", "Z:\\work\\p\\.\\b\\..\\c.c", ".\\c.c"},
      {"Z:\\work\\p", "C:\\x\\y.c", "C:\\x\\y.c"},  // another drive: stored as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(RelativeStoredPath(c.folder, c.file), c.relative);
  }
}

TEST(ProjectPathsTest, ResolveStoredPathAsThePluginDoes) {
  const char* folder = "C:\\work\\p\\";
  EXPECT_EQ(ResolveStoredPath(folder, "..\\lib\\x.c"), "C:\\work\\p\\..\\lib\\x.c");
  EXPECT_EQ(ResolveStoredPath(folder, ".\\out"), "C:\\work\\p\\out");
  EXPECT_EQ(ResolveStoredPath(folder, "src\\a.c"), "C:\\work\\p\\src\\a.c");
  EXPECT_EQ(ResolveStoredPath(folder, "D:\\y"), "D:\\y");
}

TEST(ProjectPathsTest, PartsOfAPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* folder_with_separator;
    const char* name;
    const char* extension;
    const char* without_extension;
  };
  const Case cases[] = {
      {"Z:\\w\\main.c", "Z:\\w", "Z:\\w\\", "main.c", "c", "Z:\\w\\main"},
      {"Z:\\v1.2\\Debug\\blink", "Z:\\v1.2\\Debug", "Z:\\v1.2\\Debug\\", "blink", "",
       "Z:\\v1.2\\Debug\\blink"},
      {"x.tar.gz", "", "", "x.tar.gz", "gz", "x.tar"},
      {".\\lst\\", ".\\lst", ".\\lst\\", "", "", ".\\lst\\"},
      {"\\x.c", "", "\\", "x.c", "c", "\\x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathFolder(c.path), c.folder);
    EXPECT_EQ(PathFolderWithSeparator(c.path), c.folder_with_separator);
    EXPECT_EQ(PathFileName(c.path), c.name);
    EXPECT_EQ(PathExtension(c.path), c.extension);
    EXPECT_EQ(PathWithoutExtension(c.path), c.without_extension);
  }
}

}  // namespace
