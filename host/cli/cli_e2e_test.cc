// Builds a small 8051 project with the real SDCC tools through the pravex command.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os/encoding.h"
#include "testing/test_support.h"

namespace {

using Result = test_support::RunResult;

// Each test gets its own scratch folder holding two C sources, a header and an assembler module.
// Pravex runs the real command there.
class CliBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path means there is no folder to work in, so the test stops before writing
    // anything.
    ASSERT_FALSE(folder_.empty());
    ::mkdir((folder_ + "/src").c_str(), 0755);
    Write("src/util.h", "unsigned char add(unsigned char a, unsigned char b);\n");
    Write("src/util.c",
          "#include \"util.h\"\n"
          "unsigned char add(unsigned char a, unsigned char b) { return a + b; }\n");
    Write("src/main.c",
          "#include <8052.h>\n#include \"util.h\"\n"
          "void main(void) { P1 = add(1, 2); while (1) ; }\n");
    // The module assembles to boot.rel on its own; no C source calls _twice.
    Write("src/boot.asm",
          "\t.module boot\n\t.globl _twice\n\t.area CSEG (CODE)\n_twice:\n\tnop\n\tret\n");
  }

  Result Pravex(std::vector<std::string> args) {
    return test_support::RunProgram(test_support::PravexCommand(), args, folder_);
  }
  std::string Read(const std::string& name) { return scratch_.Read(name); }
  void Write(const std::string& name, const std::string& contents) { scratch_.Write(name, contents); }
  bool Exists(const std::string& name) { return scratch_.Exists(name); }
  // Marks a file as changed without waiting for the clock to move on.
  void TouchLater(const std::string& name) {
    // Sixty seconds ahead makes the file newer than its outputs even when the build finished
    // within the same second.
    time_t later = std::time(nullptr) + 60;
    utimbuf times{later, later};
    ::utime((folder_ + "/" + name).c_str(), &times);
  }

  // scratch_ is declared before folder_, so it already exists when folder_ is initialised from it.
  test_support::TestFolder scratch_{"pravex-build"};
  std::string folder_ = scratch_.posix();
};

using test_support::Contains;

TEST_F(CliBuildTest, BuildsOnlyWhatChangedAndReportsFailures) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  // The header is listed but never compiled: the count below covers main.c, util.c and boot.asm
  // only.
  ASSERT_EQ(Pravex({"add", "demo.prj", "src/main.c", "src/util.c", "src/boot.asm", "src/util.h"}).exit_code, 0);

  Result first = Pravex({"build", "demo.prj"});
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_TRUE(Contains(first.out, "[1/3] Compiling main.c...")) << first.out;
  EXPECT_TRUE(Contains(first.out, "Compiling util.c..."));
  EXPECT_TRUE(Contains(first.out, "Assembling .\\src\\boot.asm...") || Contains(first.out, "Assembling"));
  EXPECT_TRUE(Contains(first.out, "demo.hex created - 0 error(s), 0 warning(s)"));
  // Progress lines that rewrite themselves with carriage returns would break line-based readers of
  // the output.
  EXPECT_FALSE(Contains(first.out, "\r"));
  EXPECT_TRUE(Exists("Debug/demo.hex"));
  EXPECT_TRUE(Exists("Debug/main.rel"));
  EXPECT_TRUE(Exists("Debug/boot.rel"));

  // With nothing changed, the second build neither compiles nor links.
  Result again = Pravex({"build", "demo.prj"});
  ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
  EXPECT_FALSE(Contains(again.out, "Compiling")) << again.out;
  EXPECT_FALSE(Contains(again.out, "Linking")) << again.out;

  // The count is of the sources this build compiles, not of all the project's.
  TouchLater("src/util.c");
  Result one = Pravex({"build", "demo.prj"});
  ASSERT_EQ(one.exit_code, 0) << one.out << one.err;
  // The leading newline makes sure the counter starts its own line.
  EXPECT_TRUE(Contains(one.out, "\n[1/1] Compiling util.c...")) << one.out;
  EXPECT_FALSE(Contains(one.out, "main.c")) << one.out;

  // Both sources include util.h; the headers learnt in the first run were kept in the project.
  TouchLater("src/util.h");
  // Touching the header rebuilds both C sources that include it. This works only because the first
  // build recorded that dependency in the project.
  Result header = Pravex({"build", "demo.prj"});
  ASSERT_EQ(header.exit_code, 0) << header.out << header.err;
  EXPECT_TRUE(Contains(header.out, "[1/2] Compiling main.c...")) << header.out;
  EXPECT_TRUE(Contains(header.out, "[2/2] Compiling util.c..."));
  EXPECT_TRUE(Contains(header.out, "Linking"));

  Result compile = Pravex({"compile", "demo.prj", "src/main.c"});
  EXPECT_EQ(compile.exit_code, 0) << compile.out << compile.err;

  Write("src/util.c", "#include \"util.h\"\nunsigned char add(unsigned char a) { return b; }\n");
  TouchLater("src/util.c");
  std::string project = Read("demo.prj");
  Result broken = Pravex({"build", "demo.prj"});
  EXPECT_NE(broken.exit_code, 0);
  // Only the one-line summary goes to standard error. The compiler's text stays on standard
  // output.
  EXPECT_EQ(broken.err, "pravex: build failed\n");
  EXPECT_TRUE(Contains(broken.out, "error")) << broken.out;
  EXPECT_TRUE(Contains(broken.out, "Target not created")) << broken.out;
  EXPECT_TRUE(Contains(broken.out, "[2/2] Compiling util.c...")) << broken.out;
  // The tool's own words, named from where pravex was started; the plug-in's form on request.
  EXPECT_TRUE(Contains(broken.out, "\nsrc/util.c:2: error")) << broken.out;
  // The plain form ends the result line with a parenthesised note. The --ide-output form ends it
  // right after the counts.
  EXPECT_TRUE(Contains(broken.out, "\nresult: 1 error(s), 0 warning(s) (")) << broken.out;
  // Captured output carries no terminal colour escapes.
  EXPECT_FALSE(Contains(broken.out, "\033[")) << broken.out;
  Result ide = Pravex({"build", "demo.prj", "--ide-output"});
  // The plug-in's form names the file with backslashes and puts the line number in parentheses.
  EXPECT_TRUE(Contains(ide.out, "\\src\\util.c(2): error")) << ide.out;
  EXPECT_TRUE(Contains(ide.out, "\nresult: 1 error(s), 0 warning(s)\n")) << ide.out;
  // Compiling the one file reports the same failure, not success.
  Result failed_compile = Pravex({"compile", "demo.prj", "src/util.c"});
  // compile on the broken file has to fail with its own one-line summary rather than report
  // success.
  EXPECT_NE(failed_compile.exit_code, 0) << failed_compile.out;
  EXPECT_EQ(failed_compile.err, "pravex: compile failed\n");

  // clean removes the object files of the configuration.
  Result cleaned = Pravex({"clean", "demo.prj"});
  EXPECT_EQ(cleaned.exit_code, 0) << cleaned.err;
  EXPECT_FALSE(Exists("Debug/main.rel"));
}

// Two rebuilds at once take turns: both succeed and the program is there afterwards.
TEST_F(CliBuildTest, RebuildsAtOnceTakeTurns) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "src/main.c", "src/util.c"}).exit_code, 0);
  Result runs[2];
  // Both rebuilds start together on the same project. The project lock makes one wait for the
  // other, so neither sees the other's half-written output.
  std::thread other([&] { runs[1] = Pravex({"build", "demo.prj", "--rebuild"}); });
  runs[0] = Pravex({"build", "demo.prj", "--rebuild"});
  other.join();
  for (const Result& run : runs) EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(Exists("Debug/demo.hex"));
}

TEST_F(CliBuildTest, AConfigurationMissingASectionSaysWhich) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "src/main.c", "src/util.c"}).exit_code, 0);
  std::string text = Read("demo.prj");
  // The element is cut from its start to its "/>", so it has to be written as a self-closing
  // element.
  size_t begin = text.find("<SDCC_User");
  ASSERT_NE(begin, std::string::npos);
  size_t end = text.find("/>", begin);
  // The + 2 takes the "/>" itself with the cut.
  text.erase(begin, end + 2 - begin);
  Write("demo.prj", text);
  Result run = Pravex({"build", "demo.prj"});
  EXPECT_NE(run.exit_code, 0);
  // The error names both the configuration and the missing section.
  EXPECT_EQ(run.err, "pravex: build failed (configuration Debug has no SDCC_User)\n");
}

// Builds a program that writes over its UART, runs it in the simulator, and reads the text back.
// It then checks that a program that never ends is stopped by --timeout.
TEST_F(CliBuildTest, RunsTheProgramInTheSimulatorAndStopsItOnTime) {
  // The program prints on its UART, then ends the run through the simulator interface.
  Write("src/main.c",
        "#include <8052.h>\n"
        "__xdata __at(0xffff) volatile unsigned char sif;\n"
        "static void put(char c) { SBUF = c; while (!TI) ; TI = 0; }\n"
        "void main(void) {\n"
        "  const char* text = \"ping\\n\";\n"
        "  SCON = 0x50; TMOD = 0x20; TH1 = 0xFD; TR1 = 1; TI = 0;\n"
        "  while (*text) put(*text++);\n"
        "  sif = 's';\n"
        "  while (1) ;\n"
        "}\n");
  Write("src/forever.c", "void main(void) { while (1) ; }\n");
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "src/main.c"}).exit_code, 0);
  // Twenty seconds gives the simulator room. The program ends its own run long before that by
  // writing the simulator interface byte.
  Result ran = Pravex({"run", "demo.prj", "--timeout", "20"});
  ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
  EXPECT_TRUE(Contains(ran.out, "demo.hex created - 0 error(s)")) << ran.out;
  EXPECT_TRUE(Contains(ran.out, "ping\n")) << ran.out;
  // The simulator line on standard error names the part and clock it used. For a new project these
  // are the default CLK 12.000000 and the 8052.
  EXPECT_TRUE(Contains(ran.err, "in s51 (8052, 12 MHz)")) << ran.err;
  // The simulated part is the configuration's device.
  ASSERT_EQ(Pravex({"set", "demo.prj", "device=Atmel/AT89C52", "clock=11.0592"}).exit_code, 0);
  // After device and clock are set, the same run must use the chosen part's simulator model and
  // 11.0592 MHz. The UART text must still arrive.
  Result device = Pravex({"run", "demo.prj", "--timeout", "20"});
  ASSERT_EQ(device.exit_code, 0) << device.out << device.err;
  EXPECT_TRUE(Contains(device.err, "in s51 (C52, 11.0592 MHz)")) << device.err;
  EXPECT_TRUE(Contains(device.out, "ping\n")) << device.out;

  ASSERT_EQ(Pravex({"new", "forever.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "forever.prj", "src/forever.c"}).exit_code, 0);
  // forever.c never writes the interface byte, so only the one-second limit ends the run. The
  // result is a non-zero exit and a hint on how a program ends its run.
  Result stopped = Pravex({"run", "forever.prj", "--timeout", "1"});
  EXPECT_NE(stopped.exit_code, 0);
  EXPECT_TRUE(Contains(stopped.err, "pravex: stopped after 1 s; a program ends its run by writing"))
      << stopped.err;
}

// compdb writes compile_commands.json for C sources only. Each file is named by its absolute path,
// and defines turn SDCC's own keywords such as __sfr and __at into plain C.
TEST_F(CliBuildTest, CompileDatabaseHasTheExactSwitchesOfEverySource) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "src/main.c", "src/util.c", "src/boot.asm", "src/util.h"}).exit_code, 0);
  std::string project = Read("demo.prj");
  Result written = Pravex({"compdb", "demo.prj"});
  ASSERT_EQ(written.exit_code, 0) << written.out << written.err;
  EXPECT_TRUE(Contains(written.out, "compile_commands.json (2 sources)")) << written.out;
  std::string json = Read("compile_commands.json");
  EXPECT_TRUE(Contains(json, "\"file\": \"" + folder_ + "/src/main.c\"")) << json;
  EXPECT_TRUE(Contains(json, "\"file\": \"" + folder_ + "/src/util.c\"")) << json;
  EXPECT_FALSE(Contains(json, "boot.asm")) << json;
  EXPECT_TRUE(Contains(json, "\"-D__SDCC_MODEL_SMALL=1\"")) << json;
  EXPECT_TRUE(Contains(json, "\"-D__sfr=volatile unsigned char\"")) << json;
  EXPECT_TRUE(Contains(json, "\"-D__at(address)=\"")) << json;
  // Writing the database compiles nothing and leaves the project file byte for byte as it was.
  EXPECT_FALSE(Contains(written.out, "Compiling")) << written.out;
  EXPECT_EQ(Read("demo.prj"), project);

  ASSERT_EQ(Pravex({"new", "lib.prj"}).exit_code, 0);
  std::string text = Read("lib.prj");
  // 11 is the length of OutType="0". Setting it to 1 makes the project build a library.
  text.replace(text.find("OutType=\"0\""), 11, "OutType=\"1\"");
  Write("lib.prj", text);
  // run refuses a library project with a one-line hint.
  Result library = Pravex({"run", "lib.prj"});
  EXPECT_EQ(library.err,
            "pravex: lib.prj builds a library, which cannot run; run the program project that "
            "links it\n");
}

TEST_F(CliBuildTest, ChineseNamesWithBlanksBuildAndTheProjectFileIsGbk) {
  // Sources of this test are GBK once compiled; the system and the terminal speak UTF-8.
  const std::string folder = os::GbkToUtf8("固件 v2");
  // Both the folder and the file name hold a blank, so every path handed to the tools has to be
  // passed whole.
  const std::string source = os::GbkToUtf8("工具 函数.c");
  ASSERT_EQ(::mkdir((folder_ + "/" + folder).c_str(), 0755), 0);
  Write(folder + "/" + source,
        os::GbkToUtf8("#include <8052.h>\n#warning 检查 时钟 配置\nvoid main(void) { P1 = 1; }\n"));
  std::string project = folder + "/" + os::GbkToUtf8("固件.prj");
  ASSERT_EQ(Pravex({"new", project}).exit_code, 0);
  Result added = Pravex({"add", project, folder + "/" + source});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  // add prints the stored name in the project's backslash form, converted to UTF-8 for the
  // terminal.
  EXPECT_EQ(added.out, os::GbkToUtf8("added .\\工具 函数.c\n"));

  Result built = Pravex({"build", project});
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  EXPECT_TRUE(Contains(built.out, os::GbkToUtf8("Compiling 工具 函数.c..."))) << built.out;
  EXPECT_TRUE(Contains(built.out, folder + "/" + source + os::GbkToUtf8(":2:2: warning: #warning 检查 时钟 配置")))
      << built.out;
  EXPECT_TRUE(Exists(folder + "/Debug/" + os::GbkToUtf8("固件.hex")));
  // The linker's memory file is named after the program, in Chinese: the plug-in's summary
  // and the use against the device's limits (an 8052 unless the project names another).
  EXPECT_TRUE(Contains(built.out, "Stack starts at")) << built.out;
  EXPECT_TRUE(Contains(built.out, "Memory use:\n  code ")) << built.out;
  // 8192 bytes is the code size the use is measured against.
  EXPECT_TRUE(Contains(built.out, " of 8192 bytes  ")) << built.out;
  EXPECT_TRUE(Contains(built.out, "  internal RAM ")) << built.out;
  // The file declares GBK and holds GBK.
  std::string text = Read(project);
  EXPECT_TRUE(Contains(text, "encoding=\"GBK\"") || Contains(text, "encoding=\"gbk\"")) << text;
  // This literal is GBK in the compiled test, so it matches only if the file holds GBK bytes.
  EXPECT_TRUE(Contains(text, "RelativePath=\".\\工具 函数.c\"")) << text;
  // The UTF-8 form of the name must not appear anywhere in the file.
  EXPECT_FALSE(Contains(text, source)) << text;

  // This four-byte UTF-8 character has no GBK form. add refuses it with exit code 2 and leaves the
  // project untouched.
  Result refused = Pravex({"add", project, "x\xF0\x9F\x98\x80.c"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(Contains(refused.err, "holds a character GBK cannot hold")) << refused.err;
  EXPECT_EQ(Read(project), text);
}

// In GBK "乗" and "俓" end in the byte of "\\" (0x5C): neither may split a path, on the way to
// the system or back. A folder, a source and an include folder with such names, the include
// folder set by name: added, built, cleaned and run.
TEST_F(CliBuildTest, CharactersEndingInTheBackslashByteAreNoSeparators) {
  const std::string folder = os::GbkToUtf8("乗");
  ASSERT_EQ(::mkdir((folder_ + "/" + folder).c_str(), 0755), 0);
  // The include folder sits inside the source folder and also starts with such a character.
  ASSERT_EQ(::mkdir((folder_ + "/" + folder + "/" + os::GbkToUtf8("俓inc")).c_str(), 0755), 0);
  Write(folder + "/" + os::GbkToUtf8("俓inc/乗.h"), "#define DIGIT '7'\n");
  Write(folder + "/" + os::GbkToUtf8("俓.c"),
        os::GbkToUtf8("#include <8052.h>\n#include \"乗.h\"\n"
                      "__xdata __at(0xffff) volatile unsigned char sif;\n"
                      "static void put(char c) { SBUF = c; while (!TI) ; TI = 0; }\n"
                      "void main(void) {\n"
                      "  SCON = 0x50; TMOD = 0x20; TH1 = 0xFD; TR1 = 1; TI = 0;\n"
                      "  put(DIGIT); put('\\n'); sif = 's'; while (1) ;\n"
                      "}\n"));
  const std::string project = folder + "/" + os::GbkToUtf8("乗.prj");
  ASSERT_EQ(Pravex({"new", project}).exit_code, 0);
  Result added = Pravex({"add", project, folder + "/" + os::GbkToUtf8("俓.c")});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(added.out, os::GbkToUtf8("added .\\俓.c\n"));
  // The output folder is picked in the folder browser and stored relative to the project.
  Result set = Pravex({"set", project, "include=" + os::GbkToUtf8("俓inc"),
                       "output=" + os::GbkToUtf8("出乗/乗")});
  ASSERT_EQ(set.exit_code, 0) << set.err;
  EXPECT_TRUE(Contains(Read(project), "OutName=\"0,.\\出乗\\乗\"")) << Read(project);
  EXPECT_EQ(Pravex({"get", project, "output"}).out, os::GbkToUtf8("出乗/乗\n"));

  Result built = Pravex({"build", project});
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  EXPECT_TRUE(Contains(built.out, os::GbkToUtf8("[1/1] Compiling 俓.c..."))) << built.out;
  EXPECT_TRUE(Exists(folder + "/Debug/" + os::GbkToUtf8("俓.rel")));
  // The hex file goes to the output folder, while the objects stay in Debug.
  EXPECT_TRUE(Exists(folder + "/" + os::GbkToUtf8("出乗/乗.hex")));
  EXPECT_TRUE(Contains(built.out, "Memory use:")) << built.out;

  Result ran = Pravex({"run", project, "--timeout", "20"});
  ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
  // DIGIT comes from the header found through the include folder, so seeing 7 printed proves the
  // include path reached the compiler whole.
  EXPECT_TRUE(Contains(ran.out, "\n7\n")) << ran.out;

  // clean finds both the objects in Debug and the hex file in the output folder, through the same
  // names.
  ASSERT_EQ(Pravex({"clean", project}).exit_code, 0);
  EXPECT_FALSE(Exists(folder + "/Debug/" + os::GbkToUtf8("俓.rel")));
  EXPECT_FALSE(Exists(folder + "/" + os::GbkToUtf8("出乗/乗.hex")));
}

}  // namespace
