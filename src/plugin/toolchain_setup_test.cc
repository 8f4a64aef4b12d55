/*
 * Checks Initialize's tool-chain search and value copying, and the search-path readers, against
 * TestEngine. TestEngine holds an in-memory file system, a map of preference items and the host's
 * records. Each test fills the file system with AddTools, sets preference texts, calls Initialize
 * and then inspects the engine's fields. The expected values show the host folder as Z:\host\.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "testing/engine_test_support.h"
#include "os/platform.h"
#include "plugin/preferences.h"

namespace {

// A tool folder as SDCC installs it; `simulator` adds s51.
void AddTools(os::MemoryFileSystem& fs, const std::string& folder, bool simulator,
              const char* assembler = "sdas8051") {
  fs.AddFile(folder + "\\sdcc" + os::kExeSuffix, "");
  fs.AddFile(folder + "\\" + assembler + os::kExeSuffix, "");
  if (simulator) fs.AddFile(folder + "\\s51" + os::kExeSuffix, "");
}

TEST(ToolChainSetUp, LaterExistingCandidateOverridesEarlierOne) {
  TestEngine t;
  AddTools(t.fs, "Z:\\t1", true);
  AddTools(t.fs, "Z:\\t2", false);
  // The Keil record is skipped. The SDCC record's fifth field, Z:\t1?Z:\t2, gives two candidates,
  // and t2 wins because it exists, though only t1 holds s51.
  t.preferences["ToolChains"] = "Keil|a|b|c|Z:\\keil*SDCC|x|y|z|Z:\\t1?Z:\\t2|w";
  ASSERT_EQ(t.Initialize(), 1);
  EXPECT_EQ(t.engine.toolchain_folder, "Z:\\t2");
  EXPECT_EQ(t.engine.tools_found, 1);
  EXPECT_EQ(t.engine.toolchain_generation, 3);
  const std::string exe = os::kExeSuffix;
  EXPECT_EQ(t.engine.assembler_command, "\"Z:\\t2\\sdas8051" + exe + "\"");
  EXPECT_EQ(t.engine.compiler_command, "\"Z:\\t2\\sdcc" + exe + "\"");
  EXPECT_EQ(t.engine.second_compiler_command, "\"Z:\\t2\\sdcc" + exe + "\"");
  EXPECT_EQ(t.engine.linker_command, "\"Z:\\t2\\sdcc" + exe + "\"");
  EXPECT_EQ(t.engine.librarian_command, "\"Z:\\t2\\sdcclib" + exe + "\"");
  // The search must leave the host folder current.
  EXPECT_EQ(t.fs.CurrentFolder(), "Z:\\host");
}

TEST(ToolChainSetUp, CandidateFoundRelativeToHostFolder) {
  TestEngine t;
  AddTools(t.fs, "Z:\\host\\sdcc\\bin", true);
  // Fields two to four are empty, and the candidate sdcc\bin exists only under the host folder.
  t.preferences["ToolChains"] = "SDCC||||sdcc\\bin";
  t.Initialize();
  EXPECT_EQ(t.engine.toolchain_folder, "Z:\\host\\sdcc\\bin");
  EXPECT_EQ(t.engine.tools_found, 1);
}

TEST(ToolChainSetUp, MissingCandidateIsNotJudgedByThePreviousFolder) {
  TestEngine t;
  AddTools(t.fs, "Z:\\t1", true);
  // The candidate nowhere cannot be entered. If it were judged by the still-current Z:\t1, which
  // holds s51, it would be chosen.
  t.preferences["ToolChains"] = "SDCC||||Z:\\t1?nowhere";
  t.Initialize();
  EXPECT_EQ(t.engine.toolchain_folder, "Z:\\t1");
  EXPECT_EQ(t.engine.tools_found, 1);
}

TEST(ToolChainSetUp, OldAssemblerMeansGenerationTwo) {
  TestEngine t;
  // Only asx8051 is present, so the sdas8051 check fails and generation 2 with asx8051 follows.
  AddTools(t.fs, "Z:\\old", true, "asx8051");
  t.preferences["ToolChains"] = "SDCC||||Z:\\old";
  t.Initialize();
  EXPECT_EQ(t.engine.toolchain_generation, 2);
  EXPECT_EQ(t.engine.assembler_command, "\"Z:\\old\\asx8051" + std::string(os::kExeSuffix) + "\"");
  EXPECT_EQ(t.engine.tools_found, 1);
}

TEST(ToolChainSetUp, WithoutUsableRecordNoToolsAreFoundAndPathsStayUnquoted) {
  // No record at all, a record that is not SDCC, and an SDCC record of three fields each give no
  // candidates.
  for (const char* records : {"", "Keil||||Z:\\t1", "SDCC|only|three"}) {
    SCOPED_TRACE(records);
    TestEngine t;
    AddTools(t.fs, "Z:\\t1", true);
    t.preferences["ToolChains"] = records;
    t.Initialize();
    EXPECT_EQ(t.engine.tools_found, 0);
    EXPECT_EQ(t.engine.toolchain_folder, "");
    // The command is still built from the empty folder, and it is not quoted.
    EXPECT_EQ(t.engine.compiler_command, std::string("\\sdcc") + os::kExeSuffix);
  }
  TestEngine no_item;  // the store has no such item at all
  no_item.Initialize();
  EXPECT_EQ(no_item.engine.tools_found, 0);
}

TEST(ToolChainSetUp, CopiesTheHostValues) {
  TestEngine t;
  t.info.value1 = 7;
  t.info.text4 = "four";
  t.device_info.value1 = 5;
  std::strcpy(t.device_info.device_name, "AT89C52");
  ASSERT_EQ(t.Initialize("Z:\\w\\demo.prj"), 1);
  EXPECT_EQ(t.engine.host_clock_pointer, &t.clock);
  EXPECT_EQ(t.engine.host_folder, "Z:\\host\\");
  EXPECT_EQ(t.engine.project_path, "Z:\\w\\demo.prj");
  EXPECT_EQ(t.engine.project_folder, "Z:\\w");
  EXPECT_EQ(t.engine.host_text4, "four");
  EXPECT_EQ(t.engine.host_six_values[5], 6);
  EXPECT_EQ(t.engine.host_clock, 12.0);
  EXPECT_EQ(t.engine.device_name, "AT89C52");
  EXPECT_EQ(t.engine.device_folder, "Z:\\host\\device");
  EXPECT_EQ(t.engine.device_values[0], 5);

  // A second start-up keeps the values the host now leaves at zero, and the project.
  t.info.value1 = 0;
  t.device_info.value1 = 0;
  // A null project path keeps the project folder from the first call.
  t.Initialize(nullptr);
  EXPECT_EQ(t.engine.host_value1, 7);
  EXPECT_EQ(t.engine.device_values[0], 5);
  EXPECT_EQ(t.engine.project_folder, "Z:\\w");
}

TEST(ToolChainSetUp, NullRecordRefusesAndMissingDeviceInfoStopsEarly) {
  TestEngine t;
  // A null record stores nothing, not even the clock pointer.
  EXPECT_EQ(t.engine.Initialize(nullptr), 0);
  EXPECT_EQ(t.engine.host_clock_pointer, nullptr);

  AddTools(t.fs, "Z:\\t1", true);
  t.preferences["ToolChains"] = "SDCC||||Z:\\t1";
  // Without device info, Initialize returns 1 right after storing the clock pointer and the
  // defaults, before the tool chain and the project are set.
  t.info.device_info = nullptr;
  EXPECT_EQ(t.Initialize(), 1);
  EXPECT_EQ(t.engine.host_clock_pointer, &t.clock);
  EXPECT_EQ(t.engine.toolchain_folder, "");
  EXPECT_EQ(t.engine.project_path, "");
}

TEST(SearchPaths, PreferenceListsBecomeSemicolonLists) {
  TestEngine t;
  // The trailing ? yields no empty entry, and the ? separators become semicolons.
  t.preferences["SDCCInclude"] = "Z:\\sdcc\\include?Z:\\more?";
  t.preferences["SDCCLibrary"] = "Z:\\sdcc\\lib";
  t.engine.ReadSearchPaths();
  EXPECT_EQ(t.engine.defaults.include_paths, "Z:\\sdcc\\include;Z:\\more");
  EXPECT_EQ(t.engine.defaults.library_paths, "Z:\\sdcc\\lib");
  // An absent SDCCSource item reads as empty.
  EXPECT_EQ(t.engine.ReadSourcePaths(), "");
  t.preferences["SDCCSource"] = "Z:\\src?";
  EXPECT_EQ(t.engine.ReadSourcePaths(), "Z:\\src");
}

TEST(SearchPaths, MissingPreferenceLibraryReadsNothing) {
  // Loading opt\Preference.dll under this folder fails, so no item is read.
  EXPECT_EQ(ReadToolChainPreference("Z:\\no\\such\\host\\", "SDCCInclude"), std::nullopt);
}

}  // namespace
