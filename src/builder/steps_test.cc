// The steps on their own: a fake host and a file system in memory are all they need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/build_log.h"
#include "builder/memory_summary.h"
#include "testing/fake_host.h"
#include "testing/memory_file_system.h"

namespace {

using Texts = std::vector<std::string>;

// The frame starts at the line before the one holding "Stack starts at", line ends become "\r\n",
// and the closing rule has one "=" more than the opening one. A file without that line prints
// nothing but still yields 1, and a missing file yields 0.
TEST(MemorySummary, FramesTheTextFromBeforeStackStarts) {
  FakeHost host;
  os::MemoryFileSystem fs;
  BuildLog log(host, false);
  MemorySummary summary(fs, log);
  fs.AddFile("Z:\\w\\m.mem", "Internal RAM layout:\nab\nStack starts at: 0x21\nEnd");
  EXPECT_EQ(summary.Show("Z:\\w\\m.mem"), 1);
  EXPECT_EQ(host.output, (Texts{"\r\n " + std::string(54, '='),
                                "ab\r\nStack starts at: 0x21\r\nEnd\r\n",
                                "\r\n " + std::string(55, '=') + "\r\n"}));
  host.output.clear();
  fs.AddFile("Z:\\w\\n.mem", "nothing here\n");
  EXPECT_EQ(summary.Show("Z:\\w\\n.mem"), 1);
  EXPECT_EQ(summary.Show("Z:\\w\\missing.mem"), 0);
  EXPECT_TRUE(host.output.empty());
}

// 5000 characters arrive as one piece, uncut, while a log made with true adds nothing.
TEST(BuildLog, LongTextIsWrittenWholeAndAQuietLogWritesNothing) {
  FakeHost host;
  std::string long_text(5000, 'x');
  BuildLog(host, false).Print("%s|", long_text.c_str());
  ASSERT_EQ(host.output.size(), 1u);
  EXPECT_EQ(host.output[0], long_text + "|");
  BuildLog(host, true).Print("%s|", long_text.c_str());
  EXPECT_EQ(host.output.size(), 1u);
}

}  // namespace
