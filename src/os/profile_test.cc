/*
 * Tests the profile reader against one fixture that mixes a byte order mark, CRLF and LF line
 * ends, a padded section name, quoted and empty values, and a section repeated in another case.
 */
#include "os/profile.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace os {
namespace {

using test_support::TestFolder;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The quoted driver value ends in ')', not '"', so it must come back with its inner quotes.
    dir_.Write("McuDev.ini",
               "\xEF\xBB\xBF; drivers\r\n"
               "[C51]\r\n"
               "TDRV0 = BIN\\SOMEDRV.DLL (\"Some Driver\")\r\n"
               "tdrv1=BIN\\B.DLL\r\n"
               "Quoted = \"  spaced  \"\r\n"
               "Empty=\r\n"
               "[ Other ]\n"
               "TDRV0=other\n"
               "[c51]\n"
               "TDRV0=duplicate\n"
               "Late=1\n");
    // The Windows form of the name, the form the reader's callers pass.
    file_ = dir_.Win("McuDev.ini");
  }
  TestFolder dir_;
  std::string file_;
};

TEST_F(ProfileTest, ReadsValuesCaseInsensitively) {
  EXPECT_EQ(GetProfileString(file_, "c51", "tdrv0", "-"), "BIN\\SOMEDRV.DLL (\"Some Driver\")");
  EXPECT_EQ(GetProfileString(file_, "C51", "TDRV1", "-"), "BIN\\B.DLL");
  EXPECT_EQ(GetProfileString(file_, "C51", "Quoted", "-"), "  spaced  ");
  EXPECT_EQ(GetProfileString(file_, "C51", "Empty", "-"), "");
  EXPECT_EQ(GetProfileString(file_, "Other", "TDRV0", "-"), "other");
  // The first TDRV0 in C51 wins over "duplicate" in the repeated section.
  EXPECT_EQ(GetProfileString(file_, "C51", "Late", "-"), "1");  // a repeated section adds keys
}

TEST_F(ProfileTest, DefaultsAndBufferCut) {
  EXPECT_EQ(GetProfileString(file_, "C51", "Missing", "def"), "def");
  EXPECT_EQ(GetProfileString(file_, "Missing", "TDRV0", "def"), "def");
  EXPECT_EQ(GetProfileString(dir_.Win("none.ini"), "C51", "TDRV0", "def"), "def");
  // A size of 4 leaves three characters, as a four-byte buffer with its terminator would.
  EXPECT_EQ(GetProfileString(file_, "C51", "TDRV1", "-", 4), "BIN");
  EXPECT_EQ(GetProfileString(file_, "C51", "Missing", "default", 3), "de");
}

TEST_F(ProfileTest, ListsKeysAndSectionsInFileOrder) {
  EXPECT_EQ(GetProfileKeys(file_, "C51"),
            (std::vector<std::string>{"TDRV0", "tdrv1", "Quoted", "Empty", "Late"}));
  EXPECT_TRUE(GetProfileKeys(file_, "Missing").empty());
  // " Other " is trimmed, and "c51" merges into the first spelling.
  EXPECT_EQ(GetProfileSections(file_), (std::vector<std::string>{"C51", "Other"}));
}

}  // namespace
}  // namespace os
