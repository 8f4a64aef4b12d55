#include "host/cli/memory_usage.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

// What sdcc 4 writes for a small program with idata, xdata and a stack.
const char kMemFile[] =
    "Internal RAM layout:\n"
    "      0 1 2 3 4 5 6 7 8 9 A B C D E F\n"
    "0x00:|0|0|0|0|0|0|0|0|a|a|I|I|I|I|I|I|\n"
    "0x10:|I|I|I|I|I|I|I|I|I|I|I|I|I|I|S|S|\n"
    "0x20:|S|S|S|S|S|S|S|S|S|S|S|S|S|S|S|S|\n"
    "0-3:Reg Banks, T:Bit regs, a-z:Data, B:Bits, Q:Overlay, I:iData, S:Stack, A:Absolute\n"
    "\n"
    "Stack starts at: 0x1e (sp set to 0x1d) with 226 bytes available.\n"
    "No spare internal RAM space left.\n"
    "\n"
    "Other memory:\n"
    "   Name             Start    End      Size     Max     \n"
    "   ---------------- -------- -------- -------- --------\n"
    "   PAGED EXT. RAM                         4      256   \n"
    "   EXTERNAL RAM     0x0001   0x0064     100    65536   \n"
    "   ROM/EPROM/FLASH  0x0000   0x007b     124    65536   \n";

TEST(MemoryUsage, ReadsTheLinkersMemoryFile) {
  std::optional<MemoryUse> use = ParseMemoryFile(kMemFile);
  ASSERT_TRUE(use.has_value());
  EXPECT_EQ(use->code, 124u);
  EXPECT_EQ(use->internal_ram, 30u);  // banks, data and idata; the stack is not counted
  EXPECT_EQ(use->external_ram, 104u);
  EXPECT_FALSE(ParseMemoryFile("ASxxxx Linker map\n").has_value());
}

TEST(MemoryUsage, ShowsPercentagesOfTheKnownLimits) {
  MemoryUse use{2048, 30, 100};
  EXPECT_EQ(FormatMemoryUse(use, {8192, 256, 0}),
            "Memory use:\n"
            "  code           2048 of 8192 bytes  25.0%\n"
            "  internal RAM     30 of 256 bytes  11.7%\n"
            "  external RAM    100 bytes, limit unknown\n");
  // No external RAM used and none to use: no line; more than there is is said.
  EXPECT_EQ(FormatMemoryUse({3000, 130, 0}, {2048, 128, 0}),
            "Memory use:\n"
            "  code           3000 of 2048 bytes  146.5%  more than there is\n"
            "  internal RAM    130 of 128 bytes  101.6%  more than there is\n");
}

TEST(MemoryUsage, AddsTheRegionsThatAreSet) {
  EXPECT_EQ(RegionsLength("-1,-1#-1,-1#-1,-1"), 0u);
  EXPECT_EQ(RegionsLength("0x0000,0x8000#-1,-1#0x9000,4096"), 0x9000u);
  EXPECT_EQ(RegionsLength("0,,#-1,10"), 0u);
}

}  // namespace
}  // namespace cli
