/*
 * Tests RealFileSystem against a real TestFolder, always naming files in Windows form through
 * dir_.Win(). It covers queries and deletion, write times finer than a second, reading and writing
 * relative to the current folder, and Move, including a move onto itself. It also covers a
 * cross-device Move on POSIX, the three CreateFolder results, FindFirst with wildcards and GBK
 * names, and MatchWildcard on its own.
 */
#include "os/file_system.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "os/encoding.h"
#include "os/paths.h"
#include "testing/test_support.h"

namespace os {
namespace {

using test_support::SetWriteTime;
using test_support::TestFolder;

// Nanoseconds per second, the unit LastWriteTime reports on POSIX; 1700000000 * kSecond still fits
// in int64_t.
constexpr int64_t kSecond = 1000000000;

class FileSystemTest : public ::testing::Test {
 protected:
  TestFolder dir_;
  FileSystem& fs_ = RealFileSystem();
};

TEST_F(FileSystemTest, QueriesFilesAndFolders) {
  dir_.Write("a.txt", "hello");
  ASSERT_TRUE(std::filesystem::create_directory(dir_.Path("sub")));
  ASSERT_TRUE(SetWriteTime(dir_.posix() + "/a.txt", 1700000000));

  EXPECT_TRUE(fs_.Exists(dir_.Win("a.txt")));
  EXPECT_FALSE(fs_.IsFolder(dir_.Win("a.txt")));
  EXPECT_TRUE(fs_.IsFolder(dir_.Win("sub")));
  EXPECT_EQ(fs_.Size(dir_.Win("a.txt")), 5);
  EXPECT_EQ(fs_.LastWriteTime(dir_.Win("a.txt")), 1700000000 * kSecond);
  EXPECT_EQ(fs_.Size(dir_.Win("none")), -1);
  EXPECT_EQ(fs_.LastWriteTime(dir_.Win("none")), -1);
  EXPECT_FALSE(fs_.Exists(""));
  // The listing is sorted, and holds both the file and the folder.
  EXPECT_EQ(fs_.ListFolder(dir_.Win()), (std::vector<std::string>{"a.txt", "sub"}));

  // Delete refuses folders, and deleting the same file twice fails the second time.
  EXPECT_FALSE(fs_.Delete(dir_.Win("sub")));  // files only
  EXPECT_TRUE(fs_.Delete(dir_.Win("a.txt")));
  EXPECT_FALSE(fs_.Exists(dir_.Win("a.txt")));
  EXPECT_FALSE(fs_.Delete(dir_.Win("a.txt")));
}

// Two writes within one second must still come in order.
TEST_F(FileSystemTest, WriteTimesKeepFractionsOfASecond) {
  dir_.Write("early", "");
  dir_.Write("late", "");
  ASSERT_TRUE(SetWriteTime(dir_.posix() + "/early", 1700000000, 100));
  // Both times fall in the same second, 100 ns and 900000000 ns past it, so only the fraction can
  // order them.
  ASSERT_TRUE(SetWriteTime(dir_.posix() + "/late", 1700000000, 900000000));
  EXPECT_EQ(fs_.LastWriteTime(dir_.Win("early")), 1700000000 * kSecond + 100);
  EXPECT_LT(fs_.LastWriteTime(dir_.Win("early")), fs_.LastWriteTime(dir_.Win("late")));
}

TEST_F(FileSystemTest, ReadsWritesAndFollowsCurrentFolder) {
  ASSERT_TRUE(fs_.SetCurrentFolder(dir_.Win()));
  EXPECT_EQ(fs_.CurrentFolder(), dir_.Win());
  // The relative name lands in the folder set just above. The NUL byte checks that contents are
  // not cut as text.
  EXPECT_TRUE(fs_.WriteFile("rel.bin", std::string("a\0b", 3)));
  std::string contents;
  ASSERT_TRUE(fs_.ReadFile(dir_.Win("rel.bin"), &contents));
  EXPECT_EQ(contents, std::string("a\0b", 3));
  EXPECT_FALSE(fs_.ReadFile("missing", &contents));
  // A missing parent folder makes the write fail instead of creating it.
  EXPECT_FALSE(fs_.WriteFile("no\\such\\folder.txt", "x"));
  EXPECT_FALSE(fs_.SetCurrentFolder(dir_.Win("missing")));
}

TEST_F(FileSystemTest, MoveReplacesTargetAndKeepsFileMovedOntoItself) {
  dir_.Write("a.txt", "new");
  dir_.Write("b.txt", "old");
  EXPECT_TRUE(fs_.Move(dir_.Win("a.txt"), dir_.Win("b.txt")));
  EXPECT_FALSE(fs_.Exists(dir_.Win("a.txt")));
  EXPECT_EQ(dir_.Read("b.txt"), "new");

  EXPECT_TRUE(fs_.Move(dir_.Win("b.txt"), dir_.Win("b.txt")));
  // ".\b.txt" is the same file under another spelling, and it must survive the move too.
  EXPECT_TRUE(fs_.Move(dir_.Win("b.txt"), dir_.Win(".\\b.txt")));
  EXPECT_EQ(dir_.Read("b.txt"), "new");

  EXPECT_FALSE(fs_.Move(dir_.Win("missing"), dir_.Win("c.txt")));
  // A failed move leaves the source where it was.
  EXPECT_FALSE(fs_.Move(dir_.Win("b.txt"), dir_.Win("no\\c.txt")));
  EXPECT_EQ(dir_.Read("b.txt"), "new");
}

TEST_F(FileSystemTest, MoveAcrossDevicesCopiesContentsAndTime) {
#ifdef _WIN32
  GTEST_SKIP() << "the system moves across volumes itself";
#else
  struct stat tmp, shm;
  // Skipped when /dev/shm is missing, shares the test folder's device or cannot be written.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir_.posix().c_str(), &tmp) != 0 ||
      tmp.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no second writable device";
  }
  TestFolder unused;  // keeps the current folder restored
  char name[] = "/dev/shm/pravex-os-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  std::string other = name;
  std::ofstream(other + "/m.txt") << "moved";
  ASSERT_TRUE(SetWriteTime(other + "/m.txt", 1600000000));
  dir_.Write("m.txt", "to be replaced");

  EXPECT_TRUE(fs_.Move(ToWindowsPath(other + "/m.txt"), dir_.Win("m.txt")));
  EXPECT_EQ(dir_.Read("m.txt"), "moved");
  // The copy across devices keeps the source's write time, not the time of the copy.
  EXPECT_EQ(fs_.LastWriteTime(dir_.Win("m.txt")), 1600000000 * kSecond);
  EXPECT_FALSE(fs_.Exists(ToWindowsPath(other + "/m.txt")));
  // Only the moved file remains, so no temporary file is left behind.
  EXPECT_EQ(fs_.ListFolder(dir_.Win()), std::vector<std::string>{"m.txt"});  // no leftovers
  std::filesystem::remove_all(other);
#endif
}

TEST_F(FileSystemTest, CreateFolderTellsExistingFromFailure) {
  EXPECT_EQ(fs_.CreateFolder(dir_.Win("Debug")), CreateFolderResult::kCreated);
  EXPECT_EQ(fs_.CreateFolder(dir_.Win("Debug")), CreateFolderResult::kAlreadyExists);
  // A trailing separator still finds the existing folder.
  EXPECT_EQ(fs_.CreateFolder(dir_.Win("Debug\\")), CreateFolderResult::kAlreadyExists);
  // Creation is one level only, so a missing parent gives kFailed.
  EXPECT_EQ(fs_.CreateFolder(dir_.Win("missing\\child")), CreateFolderResult::kFailed);
  EXPECT_EQ(fs_.CreateFolder(""), CreateFolderResult::kFailed);
}

TEST_F(FileSystemTest, FindFirstMatchesFileNamesOnly) {
  dir_.Write("b.mem", "");
  dir_.Write("a.mem", "");
  dir_.Write("c.txt", "");
  ASSERT_TRUE(std::filesystem::create_directory(dir_.Path("0.mem")));

  // "a.mem" is expected though "b.mem" was written first, and the folder "0.mem" is passed over
  // because only files count.
  EXPECT_EQ(fs_.FindFirst(dir_.Win("*.mem")), "a.mem");
  EXPECT_EQ(fs_.FindFirst(dir_.Win("?.txt")), "c.txt");
  EXPECT_EQ(fs_.FindFirst(dir_.Win("*")), "a.mem");
  EXPECT_EQ(fs_.FindFirst(dir_.Win("*.hex")), std::nullopt);
  EXPECT_EQ(fs_.FindFirst(dir_.Win("missing\\*.mem")), std::nullopt);
  // Found under its system name (UTF-8 on POSIX; on Windows the test's narrow names are in
  // the ANSI code page, GBK), handed back in GBK like every name inside.
#ifdef _WIN32
  dir_.Write("固件.map", "");
#else
  dir_.Write(GbkToUtf8("固件.map"), "");
#endif
  EXPECT_EQ(fs_.FindFirst(dir_.Win("*.map")), "固件.map");
}

TEST(WildcardTest, MatchesStarAndQuestionMark) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // Matching is case-sensitive, a pattern must cover the whole name ("demo.mem.bak" fails), and
  // "*a*b" on "xaxxb" needs the star to take more after a failed try.
  const Case kCases[] = {
      {"*.mem", "demo.mem", true}, {"*.mem", "demo.mem.bak", false}, {"*", "", true},
      {"a?c", "abc", true},        {"a?c", "ac", false},             {"*a*b", "xaxxb", true},
      {"*.MEM", "x.mem", false},   {"d*o.*", "demo.hex", true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace os
