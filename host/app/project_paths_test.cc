/*
 * Checks the host's relative naming of project files and the plug-in's resolution of stored names,
 * both on Windows-style paths.
 */
#include "host/app/project_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectPathsTest, RelativeToFolder) {
  struct Case {
    const char* folder;
    const char* file;
    const char* relative;  // null: cannot be named
  };
  // Dot segments in the file are folded away first. A file on another drive stays absolute under
  // the rule, so no value comes back.
  const Case cases[] = {
      {"Z:\\work\\p", "Z:\\work\\p\\main.c", ".\\main.c"},
      {"Z:\\work\\p\\", "Z:\\work\\p\\src\\a.c", ".\\src\\a.c"},
      {"Z:\\work\\p", "Z:\\work\\lib\\x.c", "..\\lib\\x.c"},
      {"Z:\\work\\p", "Z:\\other\\y\\z.c", "..\\..\\other\\y\\z.c"},
      {"Z:\\work\\p", "Z:\\work\\p2\\a.c", "..\\p2\\a.c"},  // a shared prefix is not a folder
      {"Z:\\work\\p", "Z:\\work\\p\\.\\b\\..\\c.c", ".\\c.c"},
      {"Z:\\work\\p", "C:\\x\\y.c", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::optional<std::string> relative = host::RelativeToFolder(c.folder, c.file);
    if (c.relative == nullptr) {
      EXPECT_FALSE(relative.has_value());
    } else {
      EXPECT_EQ(relative.value_or("<none>"), c.relative);
    }
  }
}

TEST(ProjectPathsTest, ResolveStoredPathAsThePluginDoes) {
  const char* folder = "C:\\work\\p\\";
  EXPECT_EQ(host::ResolveStoredPath(folder, "..\\lib\\x.c"), "C:\\work\\p\\..\\lib\\x.c");
  EXPECT_EQ(host::ResolveStoredPath(folder, ".\\out"), "C:\\work\\p\\out");
  EXPECT_EQ(host::ResolveStoredPath(folder, "src\\a.c"), "C:\\work\\p\\src\\a.c");
  EXPECT_EQ(host::ResolveStoredPath(folder, "D:\\y"), "D:\\y");
}

}  // namespace
