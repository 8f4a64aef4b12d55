/*
 * Tests PrepareDebug and SourceLookup on a project whose Debug configuration carries output, list
 * and debug sections, with that configuration selected. Before each test the launch record is
 * filled with 0xAB bytes. A field that still holds 0xAB was never written, so the tests can tell
 * written fields from untouched ones. The clock the host receives is read back through the
 * fixture's clock member.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "testing/engine_test_support.h"

namespace {

struct DebugProject : TestEngine {
  DebugProject() {
    Initialize();
    configuration = AddChild(configurations, "Configuration", {{"Name", "Debug"}, {"CLK", "11.0592"}});
    AddChild(configuration, "SDCC_Output",
             {{"OutName", "0,.\\Debug\\demo"}, {"OutType", "0"}, {"OutFormat", "1"}});
    AddChild(configuration, "SDCC_List", {{"Path", ".\\Debug"}});
    debug = AddChild(configuration, "SDCC_Debug",
                     {{"DBGType", "2"}, {"SWDbg", "1,0"}, {"HWDbg", "(drv),0,1"}});
    engine.SelectConfiguration(root.get(), "Debug");
    // The 0xAB fill marks every byte PrepareDebug leaves alone.
    std::memset(&record, 0xAB, sizeof record);
  }
  XmlNode* configuration;
  XmlNode* debug;
  DebugLaunchRecord record;
};

TEST(PrepareDebug, FillsTheLaunchRecord) {
  DebugProject p;
  ASSERT_EQ(p.engine.PrepareDebug(&p.record), 1);
  // The clock comes from the configuration's CLK attribute.
  EXPECT_DOUBLE_EQ(p.clock, 11.0592);
  EXPECT_EQ(p.record.debug_type, 2);
  EXPECT_EQ(p.record.sw_load, 1);
  EXPECT_EQ(p.record.sw_run_to_main, 0);
  EXPECT_EQ(p.record.hw_load, 0);
  EXPECT_EQ(p.record.hw_run_to_main, 1);
  EXPECT_STREQ(p.record.driver_name, "drv");
  // A field the plug-in does not fill keeps the fill byte.
  EXPECT_EQ(static_cast<unsigned char>(p.record.reserved4 & 0xFF), 0xAB);  // not ours
  EXPECT_STREQ(p.record.output_path, "Z:\\w\\Debug\\demo.hex");
  ASSERT_EQ(p.record.debug_block, &p.engine.debug_block);
  EXPECT_NE(p.engine.debug_block.source_lookup, nullptr);
  EXPECT_STREQ(p.engine.debug_block.debug_file, "Z:\\w\\Debug\\demo.cdb");
}

TEST(PrepareDebug, ClockReachesTheHostAfterItsStartUpRecordIsGone) {
  DebugProject p;
  // Only the clock pointer was kept, so clearing the start-up record does not stop the clock from
  // arriving.
  std::memset(&p.info, 0, sizeof p.info);  // the host reused the record it handed to Initialize
  ASSERT_EQ(p.engine.PrepareDebug(&p.record), 1);
  EXPECT_DOUBLE_EQ(p.clock, 11.0592);
}

TEST(PrepareDebug, LibraryOutputEmptiesTheDebugFileAndEmptyDriverIsKept) {
  DebugProject p;
  p.configuration->FindChild("SDCC_Output")->SetAttribute("OutType", "1");
  p.debug->SetAttribute("HWDbg", "(),1,1");
  p.engine.SelectConfiguration(p.root.get(), "Debug");
  // The planted 'x' proves that library output clears the debug file rather than leaving it.
  p.engine.debug_block.debug_file[0] = 'x';
  ASSERT_EQ(p.engine.PrepareDebug(&p.record), 1);
  EXPECT_STREQ(p.engine.debug_block.debug_file, "");
  EXPECT_EQ(p.record.hw_load, 1);
  // The empty driver "()" keeps the fill byte, and library output leaves output_path unwritten.
  EXPECT_EQ(static_cast<unsigned char>(p.record.driver_name[0]), 0xAB);
  EXPECT_EQ(static_cast<unsigned char>(p.record.output_path[0]), 0xAB);
}

TEST(PrepareDebug, RefusesWithoutWhatItNeeds) {
  DebugProject missing_software;
  missing_software.configuration->RemoveChild(missing_software.debug);
  delete missing_software.debug;
  AddChild(missing_software.configuration, "SDCC_Debug", {{"DBGType", "1"}});
  DebugProject no_cache;
  no_cache.engine.Notify(1, nullptr);
  DebugProject no_configuration;
  // Each of the three setups fails at a different check: no SWDbg, no cached configuration, and a
  // different configuration selected. A null record is refused in every case.
  no_configuration.engine.SelectConfiguration(no_configuration.root.get(), "Release");
  for (DebugProject* p : {&missing_software, &no_cache, &no_configuration}) {
    EXPECT_EQ(p->engine.PrepareDebug(&p->record), 0);
    EXPECT_EQ(p->engine.PrepareDebug(nullptr), 0);
  }
  // The clock is taken over as soon as a configuration is active.
  EXPECT_DOUBLE_EQ(no_cache.clock, 11.0592);
  // After switching to Release a configuration is still active, so its clock is delivered although
  // PrepareDebug answers 0.
  EXPECT_DOUBLE_EQ(no_configuration.clock, 12.0);
}

TEST(SourceLookup, FindsTheSourceOfAModule) {
  DebugProject p;
  XmlNode* group = AddChild(p.files, "Filter", {{"Name", "g"}});
  // A file without Output is passed over. A file inside a Filter is still reached by the walk.
  AddChild(p.files, "File", {{"RelativePath", "inc\\io.h"}});
  AddChild(group, "File", {{"RelativePath", "src\\util.c"}, {"Output", "util.rel"}});
  char buffer[64];
  ASSERT_EQ(p.engine.SourceLookup("util", 4, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "Z:\\w\\src\\util.c");

  std::strcpy(buffer, "keep");
  EXPECT_EQ(p.engine.SourceLookup("util", 4, buffer, 15), 0);  // 15 bytes hold no 15 characters
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(p.engine.SourceLookup("util", 4, buffer, 16), 1);
  EXPECT_EQ(p.engine.SourceLookup("main", 4, buffer, sizeof buffer), 0);
  EXPECT_EQ(p.engine.SourceLookup("", 0, buffer, sizeof buffer), 0);
  EXPECT_EQ(p.engine.SourceLookup(nullptr, 0, buffer, sizeof buffer), 0);
}

}  // namespace
