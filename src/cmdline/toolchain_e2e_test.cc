// Hands generated option texts to the real SDCC tools and checks that they accept them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>

#include "cmdline/assembler_options.h"
#include "cmdline/compiler_options.h"
#include "cmdline/linker_options.h"
#include "testing/test_tree.h"
#include "os/paths.h"
#include "os/process.h"

namespace {

namespace fs = std::filesystem;

class ToolchainTest : public ::testing::Test {
 protected:
  // Without /usr/bin/sdcc and /usr/bin/sdas8051 the test is skipped before any folder is made.
  void SetUp() override {
    if (!fs::exists("/usr/bin/sdcc") || !fs::exists("/usr/bin/sdas8051")) {
      GTEST_SKIP() << "SDCC is not installed";
    }
    // mkdtemp replaces the six X characters in place, so the name must be a writable array rather
    // than a pointer to a literal.
    char pattern[] = "/tmp/pravex-cmdline-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder_ = pattern;
    fs::create_directories(folder_ / "lib");
    // main.c stops with #error unless BOARD is defined, so a successful compile shows that the
    // project Def "BOARD=2" reached sdcc. It also calls twice from util.c, so linking needs both
    // objects.
    Write("main.c",
          "#include <stdint.h>\n"
          "int twice(int x);\n"
          "#ifndef BOARD\n#error BOARD missing\n#endif\n"
          "const char table[] = {1, 2, 3};\n"
          "int main(void) { uint8_t a = table[1]; return twice(a); }\n");
    Write("util.c", "int twice(int x) { return 2 * x; }\n");
    Write("start.asm", "\t.area CSEG (CODE)\n_helper::\n\tmov a,#1\n\tret\n");
    // The builders work with Windows-style folders, so the include folder is converted; when it is
    // absent, include_paths stays empty.
    if (fs::exists("/usr/share/sdcc/include")) {
      defaults_.include_paths = os::ToWindowsPath("/usr/share/sdcc/include");
    }
    project_.cparam->SetAttribute("Def", "BOARD=2");
    file_ = AddChild(project_.files, "File");
    // The file's section is in file form, so every compile takes its settings from the project's
    // cparam, which the tests change.
    file_cparam_ = AddFileCParam(file_);
  }
  void TearDown() override {
    // folder_ is still empty when SetUp skipped, so nothing is removed.
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name) << text;
  }
  std::string Win(const std::string& name) const {
    return os::ToWindowsPath((folder_ / name).string());
  }

  // Runs the command in the test folder; expects exit 0 and the output file.
  void ExpectAccepted(const std::string& command, const std::string& produced) {
    // Removing the old output first makes the existence check prove that this command wrote it.
    fs::remove(folder_ / produced);
    // Win("") is the test folder itself, used as the working directory so that the relative file
    // names resolve there.
    os::ProcessResult result = os::RunProcess(command, Win(""));
    EXPECT_TRUE(result.started) << command;
    EXPECT_EQ(0, result.exit_code) << command << "\n" << result.output;
    EXPECT_TRUE(fs::exists(folder_ / produced)) << command << "\n" << result.output;
    ExpectNoUnknownOption(command, result.output);
  }

  // sdcc warns (117) about a switch it does not know and goes on without it, so a misspelt
  // switch would pass unnoticed. Two switches of older tool chains are gone from sdcc 4.2.
  static void ExpectNoUnknownOption(const std::string& command, const std::string& output) {
    // Each unknown option is captured by the group and must be one of the two tolerated ones.
    static const std::regex unknown("warning 117: unknown compiler option '([^']*)'");
    for (std::sregex_iterator it(output.begin(), output.end(), unknown), end; it != end; ++it) {
      const std::string option = (*it)[1];
      EXPECT_TRUE(option == "--funsigned-char" || option == "--short-is-8bits")
          << option << " is unknown to sdcc in: " << command;
    }
  }

  void Compile(const std::string& source, const std::string& object) {
    std::string options = BuildCompilerOptions(defaults_, file_, file_cparam_, nullptr,
                                               project_.configuration);
    ExpectAccepted("sdcc" + options + " -c " + source + " -o " + object, object);
  }

  // Compiles both sources with the current settings and links them with the linker options.
  void CompileAndLink(const std::string& extra_objects = " util.rel") {
    Compile("main.c", "main.rel");
    Compile("util.c", "util.rel");
    std::string options = BuildLinkerOptions(defaults_, project_.configuration,
                                             project_.linker, project_.output);
    ExpectAccepted("sdcc" + options + " main.rel" + extra_objects + " -o demo.ihx", "demo.ihx");
  }

  fs::path folder_;
  ProjectDefaults defaults_;
  ProjectTree project_;
  XmlNode* file_ = nullptr;
  XmlNode* file_cparam_ = nullptr;
};

TEST_F(ToolchainTest, DefaultsCompileAndLink) {
  CompileAndLink();
  // demo.cdb appears because the default output section asks for debug information.
  EXPECT_TRUE(fs::exists(folder_ / "demo.cdb"));
}

TEST_F(ToolchainTest, EveryOptimisationGoalAndStandard) {
  // These cover goal 0 with flags clear, goal 1 with all flags on, goal 2 with mixed flags, and
  // the debug goal 3.
  const char* const opts[] = {"0,0,0,0,0,0,0,0", "1,1,1,1,1,1,1,1", "2,0,1,0,1,0,1,0",
                              "3,0,0,0,0,0,0,0"};
  for (const char* opt : opts) {
    SCOPED_TRACE(opt);
    project_.cparam->SetAttribute("Opt", opt);
    Compile("main.c", "main.rel");
  }
  for (const char* standard : {"0", "1", "2", "3"}) {
    SCOPED_TRACE(standard);
    project_.cparam->SetAttribute("CStd", standard);
    Compile("main.c", "main.rel");
  }
}

TEST_F(ToolchainTest, EveryLanguageFlag) {
  // Field k of the nine comma-separated flags sits at character 2k, so each pass sets exactly one
  // flag.
  for (int position = 0; position < 9; ++position) {
    std::string language = "0,0,0,0,0,0,0,0,0";
    language[2 * position] = '1';
    SCOPED_TRACE(language);
    project_.cparam->SetAttribute("Language", language.c_str());
    // Position 7 is --nostdinc, which hides the standard include folder that stdint.h comes from.
    if (position == 7) {
      // Without the standard include folder the header must come from an -I folder.
      project_.cparam->SetAttribute("Inc", defaults_.include_paths.c_str());
    }
    Compile("main.c", "main.rel");
    // The reset keeps the extra include to the --nostdinc pass.
    project_.cparam->SetAttribute("Inc", "");
  }
}

TEST_F(ToolchainTest, MemoryModels) {
  // The medium and large models, each compiled and linked.
  for (const char* model : {"1", "2"}) {
    SCOPED_TRACE(model);
    project_.configuration->SetAttribute("DSTType", model);
    CompileAndLink();
  }
}

TEST_F(ToolchainTest, Ds390DeviceCompilesFlat24) {
  // The device name selects the ds390 family and DSTType 3 the flat24 model; only compiling is
  // checked.
  DeviceRecord device{};
  device.name = "DS80C390";
  defaults_.host_info.device = &device;
  project_.configuration->SetAttribute("DSTType", "3");
  Compile("main.c", "main.rel");
}

TEST_F(ToolchainTest, MemoryLayoutFromTheTargetKeys) {
  // UseDef stays 1, so the second code pair gives --code-loc 0x0 --code-size 0x2000 and the first
  // data pair gives --xram-loc 0x0 --xram-size 0x800.
  project_.configuration->SetAttribute("CodeSTR", "-1,-1#0x0,0x2000#-1,-1");
  project_.configuration->SetAttribute("DataSTR", "0,2048#-1,-1#-1,-1");
  project_.linker->SetAttribute("Ram", "-1,-1,0x80");
  CompileAndLink();
}

TEST_F(ToolchainTest, MemoryLayoutFromTheLinkerPage) {
  // UseDef 0 takes Ram, Code, Xstack and Data from the linker section itself.
  project_.linker->SetAttribute("UseDef", "0");
  project_.linker->SetAttribute("Ram", "0,0x800,0x100");
  project_.linker->SetAttribute("Code", "0,0x1000");
  project_.linker->SetAttribute("Xstack", "0x700,0x60");
  project_.linker->SetAttribute("Data", "0x30,0x80");
  CompileAndLink();
  // A size without a start exercises the extra leading blank before --xram-size.
  project_.linker->SetAttribute("Ram", "-1,0x800,-1");
  CompileAndLink();
}

TEST_F(ToolchainTest, SegmentsWarningsAndMisc) {
  project_.linker->SetAttribute("Seg", "CSEG,CONST");
  project_.linker->SetAttribute("DWarm", "85 126");
  project_.linker->SetAttribute("Misc", "--verbose");
  project_.cparam->SetAttribute("Misc", "--fverbose-asm");
  CompileAndLink();
}

TEST_F(ToolchainTest, LibraryFoldersAndFiles) {
  Compile("util.c", "util.rel");
  os::ProcessResult archive =
      os::RunProcess("sdar rcs " + Win("lib\\util.lib") + " util.rel", Win(""));
  ASSERT_EQ(0, archive.exit_code) << archive.output;
  // A trailing backslash on the folder and a trailing ";" in LibFile test the doubled backslash
  // and the skipped empty piece against the real linker.
  project_.linker->SetAttribute("Path", (Win("lib") + "\\").c_str());
  project_.linker->SetAttribute("LibFile", "util.lib;");
  CompileAndLink("");
  project_.linker->SetAttribute("Path", "");
  // The second pass uses no library folder and names the library by its full path.
  project_.linker->SetAttribute("LibFile", Win("lib\\util.lib").c_str());
  CompileAndLink("");
}

TEST_F(ToolchainTest, AssemblerOptions) {
  // sdas8051 knows no -D, so the definitions are left out here.
  const char* const languages[] = {"0,0,0,0", "1,1,1,1"};
  // Three listing settings, each tried with both language settings, give six assembler runs.
  const char* const listings[] = {"1,2,1,1,1", "1,0,1,1,0", "1,1,0,1,1"};
  // Inc names a folder that exists in the test folder.
  project_.asmparam->SetAttribute("Inc", Win("lib").c_str());
  project_.asmparam->SetAttribute("Misc", "-w");
  XmlNode* file = AddChild(project_.files, "File");
  XmlNode* own = AddFileAsmParam(file);
  for (const char* language : languages) {
    for (const char* listing : listings) {
      SCOPED_TRACE(std::string(language) + " " + listing);
      project_.asmparam->SetAttribute("Language", language);
      project_.list->SetAttribute("Asm", listing);
      std::string options =
          BuildAssemblerOptions(defaults_, nullptr, file, own, project_.configuration);
      ExpectAccepted("sdas8051" + options + " " + Win("start.asm"), "start.rel");
    }
  }
}

}  // namespace
