/*
 * Exercises the in-memory file system that tests use in place of a drive. One test covers paths,
 * sizes and write times, and shows how relative paths resolve against the current folder. It also
 * covers how writes, listing, folder creation and deletion behave on missing or wrong-kind
 * targets. A second test covers wildcard search and moving files and whole folders.
 */
#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(MemoryFileSystemTest, FilesFoldersAndTimes) {
  MemoryFileSystem fs;
  EXPECT_EQ(fs.CurrentFolder(), "Z:\\");
  fs.AddFile("Z:\\p\\src\\main.c", "int x;", 100);
  EXPECT_TRUE(fs.IsFolder("Z:\\p\\src"));
  EXPECT_EQ(fs.Size("Z:\\p\\src\\main.c"), 6);
  EXPECT_EQ(fs.LastWriteTime("Z:\\p\\src\\main.c"), 100);
  fs.SetTime("Z:\\p\\src\\main.c", 200);
  EXPECT_EQ(fs.LastWriteTime("Z:\\p\\src\\main.c"), 200);
  EXPECT_FALSE(fs.Exists("Z:\\p\\src\\Main.c"));  // case-sensitive

  ASSERT_TRUE(fs.SetCurrentFolder("Z:\\p"));
  std::string contents;
  // The relative path is resolved against Z:\p set above, and ".." steps back out of src, so this
  // names Z:\p\src\main.c.
  EXPECT_TRUE(fs.ReadFile("src\\..\\src\\main.c", &contents));
  EXPECT_EQ(contents, "int x;");
  // Later writes take this clock value as their last write time.
  fs.SetNow(300);
  EXPECT_TRUE(fs.WriteFile("out.txt", "o"));
  EXPECT_EQ(fs.LastWriteTime("Z:\\p\\out.txt"), 300);
  // The folder "none" does not exist, and WriteFile does not create missing parent folders.
  EXPECT_FALSE(fs.WriteFile("none\\out.txt", "o"));
  // Listing gives bare names, with files and folders together, in the order shown.
  EXPECT_EQ(fs.ListFolder("."), (std::vector<std::string>{"out.txt", "src"}));
  EXPECT_EQ(fs.ListFolder("Z:\\"), std::vector<std::string>{"p"});

  EXPECT_EQ(fs.CreateFolder("Debug"), CreateFolderResult::kCreated);
  EXPECT_EQ(fs.CreateFolder("Debug"), CreateFolderResult::kAlreadyExists);
  // Fails because the parent "a" is missing; only the last part of the path is created.
  EXPECT_EQ(fs.CreateFolder("a\\b"), CreateFolderResult::kFailed);
  // Delete refuses folders; only the file below succeeds.
  EXPECT_FALSE(fs.Delete("Debug"));
  EXPECT_TRUE(fs.Delete("out.txt"));
  // Size gives -1 for a path that no longer exists.
  EXPECT_EQ(fs.Size("out.txt"), -1);
}

TEST(MemoryFileSystemTest, MoveAndFindFirst) {
  MemoryFileSystem fs;
  fs.AddFile("Z:\\p\\Debug\\b.mem", "b", 1);
  fs.AddFile("Z:\\p\\Debug\\a.mem", "a", 2);
  fs.AddFolder("Z:\\p\\Debug\\0.mem");
  // The folder 0.mem matches the pattern but is skipped; a.mem comes back although b.mem was added
  // first.
  EXPECT_EQ(fs.FindFirst("Z:\\p\\Debug\\*.mem"), "a.mem");
  EXPECT_EQ(fs.FindFirst("Z:\\p\\Debug\\*.hex"), std::nullopt);

  // Moving onto an existing file replaces it, and the moved file keeps its own time (2, not 1).
  EXPECT_TRUE(fs.Move("Z:\\p\\Debug\\a.mem", "Z:\\p\\Debug\\b.mem"));
  std::string contents;
  ASSERT_TRUE(fs.ReadFile("Z:\\p\\Debug\\b.mem", &contents));
  EXPECT_EQ(contents, "a");
  EXPECT_EQ(fs.LastWriteTime("Z:\\p\\Debug\\b.mem"), 2);
  // Both paths name the same file once "." is resolved, so the move succeeds and leaves the file
  // in place.
  EXPECT_TRUE(fs.Move("Z:\\p\\Debug\\b.mem", "Z:\\p\\Debug\\.\\b.mem"));
  EXPECT_TRUE(fs.Exists("Z:\\p\\Debug\\b.mem"));

  EXPECT_TRUE(fs.Move("Z:\\p\\Debug", "Z:\\p\\Release"));
  EXPECT_TRUE(fs.Exists("Z:\\p\\Release\\b.mem"));
  EXPECT_FALSE(fs.Exists("Z:\\p\\Debug"));
  // A folder cannot be moved into itself.
  EXPECT_FALSE(fs.Move("Z:\\p\\Release", "Z:\\p\\Release\\inner"));
}

}  // namespace
}  // namespace os
