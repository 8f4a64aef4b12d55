// Runs the real pravex command, with the plug-in and host libraries of the build tree, in a
// temporary project folder.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/app/project_lock.h"
#include "testing/test_support.h"

namespace {

using Result = test_support::RunResult;

// Each test gets its own scratch folder, and Pravex runs the command there, so relative project
// names resolve inside it.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.empty()); }

  Result Pravex(std::vector<std::string> args) {
    return test_support::RunProgram(test_support::PravexCommand(), args, folder_);
  }
  std::string Read(const std::string& name) { return scratch_.Read(name); }
  void Write(const std::string& name, const std::string& contents) { scratch_.Write(name, contents); }

  test_support::TestFolder scratch_{"pravex-cli"};
  std::string folder_ = scratch_.posix();
};

using test_support::Contains;

// show prints the project as an indented tree of elements and attributes. The parts below have to
// appear in this order and cover the whole output.
TEST_F(CliTest, NewAddShowGiveTheDefaultsAndObjectNames) {
  Result created = Pravex({"new", "demo.prj"});
  ASSERT_EQ(created.exit_code, 0) << created.err;
  EXPECT_EQ(created.err, "");
  Result added = Pravex({"add", "demo.prj", "a/x.c", "b/x.c", "c/x.c", "main.c", "boot.asm",
                      "lib/m.lib", "inc/x.h"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  Result shown = Pravex({"show", "demo.prj"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const std::string& tree = shown.out;
  SCOPED_TRACE(tree);

  const char* expected[] = {
      "HalvardProject Name=\"demo\"\n  Configurations\n",
      "    Configuration Name=\"Debug\" DSTType=\"0\" CodeSTR=\"-1,-1#-1,-1#-1,-1\" "
      "DataSTR=\"-1,-1#-1,-1#-1,-1\" CLK=\"12.000000\"\n",
      "      SDCC_Output OutName=\"0,.\\Debug\\demo\" OutType=\"0\" DBGInfo=\"1\" OutFormat=\"1\"\n",
      "      SDCC_List Path=\".\\Debug\" Asm=\"1,2,1,1,1\" CLan=\"0\" Link=\"0\"\n",
      "      SDCC_User BfC=\"0,<>#0,<>\" BfB=\"0,<>#0,<>\" AfB=\"0,<>#0,<>\" Beep=\"1\" SDebug=\"0\"\n",
      "      SDCC_CParam Def=\"\" uDef=\"\" Inc=\"\" Misc=\"\" Opt=\"3,1,0,0,0,0,1,1\" CStd=\"1\" "
      "Language=\"0,0,0,0,0,0,0,0,0\"\n",
      "      SDCC_AsmParam Def=\"\" uDef=\"\" Inc=\"\" Misc=\"\" Language=\"0,0,0,0\"\n",
      "      SDCC_Linker UseDef=\"1\" Lib=\"0\" DWarm=\"\" Ram=\"-1,-1,-1\" Xstack=\"-1,-1\" "
      "Data=\"-1,-1\" Code=\"-1,-1\" Seg=\",\" Path=\"\" Misc=\"\" LibFile=\"\"\n",
      "      SDCC_Debug DBGType=\"1\" SWDbg=\"1,1\" HWDbg=\"(),1,1\"\n  Files\n",
      "    File RelativePath=\".\\a\\x.c\" FileType=\"1\" Output=\"x.rel\"\n"
      "    File RelativePath=\".\\b\\x.c\" FileType=\"1\" Output=\"x@0.rel\"\n"
      "    File RelativePath=\".\\c\\x.c\" FileType=\"1\" Output=\"x@1.rel\"\n"
      "    File RelativePath=\".\\main.c\" FileType=\"1\" Output=\"main.rel\"\n"
      "    File RelativePath=\".\\boot.asm\" FileType=\"2\" Output=\"boot.rel\"\n"
      "    File RelativePath=\".\\lib\\m.lib\" FileType=\"10\"\n"
      "    File RelativePath=\".\\inc\\x.h\" FileType=\"4\"\n",
  };
  // Each part is searched from the end of the previous match, so a part found earlier in the tree
  // counts as out of order.
  size_t from = 0;
  for (const char* part : expected) {
    size_t at = tree.find(part, from);
    EXPECT_NE(at, std::string::npos) << "missing or out of order: " << part;
    if (at != std::string::npos) from = at + std::string(part).size();
  }
  // Reaching the very end proves nothing follows the last part.
  EXPECT_EQ(from, tree.size());
}

TEST_F(CliTest, GroupsAndConfigurations) {
  // --config twice makes two configurations, each with its own output folder named after it.
  ASSERT_EQ(Pravex({"new", "p.prj", "--config", "Debug", "--config", "Release"}).exit_code, 0);
  // Files added with --group go into a Filter of that name. The later ungrouped main.c is listed
  // after the filter.
  ASSERT_EQ(Pravex({"add", "p.prj", "--group", "Drivers", "uart.c"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "p.prj", "--group", "Drivers", "../shared/spi.c"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "p.prj", "main.c"}).exit_code, 0);
  Result shown = Pravex({"show", "p.prj"});
  ASSERT_EQ(shown.exit_code, 0);
  EXPECT_TRUE(Contains(shown.out, "    Configuration Name=\"Release\""));
  EXPECT_TRUE(Contains(shown.out, "      SDCC_Output OutName=\"0,.\\Release\\p\""));
  EXPECT_TRUE(Contains(shown.out,
                       "  Files\n"
                       "    Filter Name=\"Drivers\"\n"
                       "      File RelativePath=\".\\uart.c\" FileType=\"1\" Output=\"uart.rel\"\n"
                       "      File RelativePath=\"..\\shared\\spi.c\" FileType=\"1\" Output=\"spi.rel\"\n"
                       "    File RelativePath=\".\\main.c\" FileType=\"1\" Output=\"main.rel\"\n"))
      << shown.out;
}

// Every case must fail with a single line beginning "pravex: " and the reason. Neither the valid
// project nor the broken one may change.
TEST_F(CliTest, FailuresSayWhyInOneLineAndLeaveTheProjectAlone) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "main.c"}).exit_code, 0);
  ASSERT_EQ(::mkdir((folder_ + "/sub").c_str(), 0755), 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "inc.h"}).exit_code, 0);
  std::string demo = Read("demo.prj");
  // Files is never closed, so the text is not well-formed XML.
  const std::string broken = "<?xml version=\"1.0\"?>\n<HalvardProject><Files></HalvardProject>\n";
  Write("broken.prj", broken);
  // A folder and a FIFO with the project extension check that only a regular file is taken as a
  // project.
  ASSERT_EQ(::mkdir((folder_ + "/folder.prj").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((folder_ + "/fifo.prj").c_str(), 0644), 0);

  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // The absolute Windows name has no relative form, so add refuses it. The two folder cases for
  // new differ by the trailing slash, which alone adds the example of a file name.
  const Case cases[] = {
      {{"show", "missing.prj"}, "cannot open"},
      {{"show", "broken.prj"}, "is not a valid project file"},
      {{"add", "broken.prj", "x.c"}, "is not a valid project file"},
      {{"build", "broken.prj"}, "is not a valid project file"},
      {{"build", "folder.prj"}, "folder.prj is a folder, not a project file"},
      {{"new", "demo.prj"}, "exists already"},
      {{"add", "demo.prj", "main.c"}, "already part of the project"},
      {{"add", "demo.prj", "C:\\x\\y.c"}, "cannot be named relative to the project"},
      {{"build", "demo.prj", "--config", "Nope"}, "unknown configuration Nope"},
      {{"compile", "demo.prj", "other.c"}, "not part of the project"},
      {{"new", "demo2.prj", "--config", "A", "--config", "A"}, "given twice"},
      {{"frobnicate"}, "unknown verb frobnicate; the verbs are new, add, remove"},
      {{"help", "frobnicate"}, "there is no verb frobnicate"},
      {{"new", "sub/"}, "sub/ is a folder; name the project file in it, e.g. sub/firmware.prj"},
      {{"new", "sub"}, "sub is a folder"},
      {{"new", "noext"}, "noext has no extension; name it noext.prj"},
      {{"add", "demo.prj", "sub"}, "sub is a folder; add the files in it"},
      {{"add", "demo.prj", "main.h", "sub"}, "sub is a folder"},
      {{"remove", "demo.prj", "other.c"}, "other.c is not part of the project"},
      {{"remove", "demo.prj", "main.c", "other.c"}, "other.c is not part of the project"},
      {{"compile", "demo.prj", "inc.h"}, "inc.h is a header, which is not compiled on its own"},
      {{"run", "demo.prj", "--timeout", "0"}, "--timeout wants a number of seconds above 0"},
      {{"add", "demo.prj"}, "files"},
      {{"build", "fifo.prj"}, "fifo.prj is not a regular file"},
      {{"add", "demo.prj", "."}, ". is a folder"},
      {{"add", "demo.prj", "a\"b.c"}, "a file name with \" or ; cannot be built"},
      {{"add", "demo.prj", "ok.c", "a;b.c"}, "a file name with \" or ; cannot be built"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    Result run = Pravex(c.args);
    EXPECT_NE(run.exit_code, 0);
    EXPECT_EQ(run.err.rfind("pravex: ", 0), 0u) << run.err;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    // The first newline must be the last character, so the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(Read("demo.prj"), demo);
    EXPECT_EQ(Read("broken.prj"), broken);
  }
  // A failed new leaves no file behind, neither for the duplicate configuration nor for the
  // missing extension.
  EXPECT_NE(::access((folder_ + "/demo2.prj").c_str(), F_OK), 0);
  EXPECT_NE(::access((folder_ + "/noext").c_str(), F_OK), 0);
}

// add still adds a missing file and an unknown kind of file. It reports each addition on standard
// output and warns about them on standard error.
TEST_F(CliTest, VerbsSayWhatTheyDidAndWarnAboutFilesTheBuildCannotUse) {
  Result created = Pravex({"new", "demo.prj"});
  EXPECT_EQ(created.out, "created demo.prj (configuration Debug)\n");
  Write("main.c", "void main(void) {}\n");
  Write("notes", "x\n");
  Result added = Pravex({"add", "demo.prj", "main.c", "later.c", "notes"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(added.out, "added .\\main.c\nadded .\\later.c\nadded .\\notes\n");
  EXPECT_EQ(added.err,
            "pravex: warning: later.c does not exist yet; the build needs it\n"
            "pravex: warning: notes is not a C, assembler, header or library file; the build "
            "leaves it alone\n");

  Result removed = Pravex({"remove", "demo.prj", "later.c", "notes"});
  ASSERT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_EQ(removed.out, "removed .\\later.c\nremoved .\\notes\n");
  Result shown = Pravex({"show", "demo.prj"});
  EXPECT_TRUE(Contains(shown.out, "RelativePath=\".\\main.c\"")) << shown.out;
  EXPECT_FALSE(Contains(shown.out, "later.c")) << shown.out;
  EXPECT_FALSE(Contains(shown.out, "notes")) << shown.out;
}

TEST_F(CliTest, UsageWithExamplesAloneAndThroughHelp) {
  // With no arguments the usage goes to standard output and the exit code is 0. help alone prints
  // the same text.
  Result alone = Pravex({});
  EXPECT_EQ(alone.exit_code, 0);
  EXPECT_TRUE(Contains(alone.out, "Usage: pravex")) << alone.out;
  EXPECT_TRUE(Contains(alone.out, "pravex new firmware.prj")) << alone.out;
  EXPECT_EQ(Pravex({"help"}).out, alone.out);
  // Each verb's help ends in examples that start with the verb itself.
  for (const char* verb : {"new", "add", "remove", "build", "clean", "compile", "settings", "run",
                           "compdb"}) {
    SCOPED_TRACE(verb);
    Result help = Pravex({"help", verb});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(Contains(help.out, "Examples:\n  pravex " + std::string(verb))) << help.out;
  }
}

// The file is reformatted by hand with CRLF line ends and blanks in place of tabs. A verb that
// changes nothing must not write it back in its own format.
TEST_F(CliTest, AVerbThatChangesNothingLeavesAHandWrittenFileAsItIs) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  std::string text = Read("demo.prj");
  // The replacement holds no "\n\t", so searching again from the same spot moves on to the next
  // one.
  for (size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at)) {
    text.replace(at, 2, "\r\n  ");
  }
  Write("demo.prj", text);
  for (const char* verb : {"show", "clean"}) {
    SCOPED_TRACE(verb);
    Result run = Pravex({verb, "demo.prj"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(Read("demo.prj"), text);
  }
}

// A project reached through links is changed where it lives, and a file reached through a
// linked folder is the file already in the project.
TEST_F(CliTest, LinkedProjectsAndFoldersNameOneFile) {
  ASSERT_EQ(Pravex({"new", "real.prj"}).exit_code, 0);
  ASSERT_EQ(::symlink("real.prj", (folder_ + "/link.prj").c_str()), 0);
  ASSERT_EQ(::symlink(".", (folder_ + "/here").c_str()), 0);
  Result run = Pravex({"add", "link.prj", "here/main.c"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  struct stat info;
  ASSERT_EQ(::lstat((folder_ + "/link.prj").c_str(), &info), 0);
  // The change went through to real.prj, while link.prj is still a link.
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_TRUE(Contains(Read("real.prj"), "RelativePath=\".\\main.c\""));
  // here/main.c and main.c are the same file, so the second add is refused.
  run = Pravex({"add", "real.prj", "main.c"});
  EXPECT_TRUE(Contains(run.err, "already part of the project")) << run.err;
}

// A second pravex on a project waits for the first and says so; its change is not lost.
TEST_F(CliTest, OnePravexAtATimeChangesAProject) {
  // The test takes the lock on the same project path pravex uses, so both meet the same lock file.
  // It lets go after half a second from another thread.
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  host::ProjectLock lock;
  std::string error;
  ASSERT_TRUE(lock.Acquire(folder_ + "/demo.prj", &error)) << error;
  std::thread release([&lock] {
    ::usleep(500 * 1000);
    lock.Release();
  });
  Result run = Pravex({"add", "demo.prj", "main.c"});
  release.join();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // pravex says it waits, then makes its change once the lock is free.
  EXPECT_TRUE(Contains(run.err, "waiting for another pravex working on")) << run.err;
  EXPECT_TRUE(Contains(Read("demo.prj"), "main.c"));
}

TEST_F(CliTest, EveryVerbHasHelp) {
  // Every verb answers --help with a usage text and exit code 0.
  for (const char* verb : {"new", "add", "remove", "show", "build", "clean", "compile", "settings",
                           "run", "compdb"}) {
    SCOPED_TRACE(verb);
    Result run = Pravex({verb, "--help"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(Contains(run.out, "Usage")) << run.out;
  }
}

// Keys named after the settings pages are written into the configuration's sections. optimize=size
// starts Opt with 0, std=c99 becomes CStd="2", and cflags goes into Misc.
TEST_F(CliTest, SetWorksThePageAndRefusesWhatThePageWouldNot) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  Result set = Pravex({"set", "demo.prj", "define=FAST SLOW", "optimize=size", "std=c99",
                       "cflags=--stack-auto"});
  ASSERT_EQ(set.exit_code, 0) << set.err;
  // Each assignment is echoed in the order it was given.
  EXPECT_EQ(set.out, "set define=FAST SLOW\nset optimize=size\nset std=c99\nset cflags=--stack-auto\n");
  Result shown = Pravex({"show", "demo.prj"});
  EXPECT_TRUE(Contains(shown.out, "SDCC_CParam Def=\"FAST SLOW\" uDef=\"\" Inc=\"\" "
                                  "Misc=\"--stack-auto\" Opt=\"0,")) << shown.out;
  EXPECT_TRUE(Contains(shown.out, "CStd=\"2\"")) << shown.out;

  std::string text = Read("demo.prj");
  const std::pair<const char*, const char*> refused[] = {
      {"colour=red", "unknown key colour"},
      {"optimize=fast", "optimize=fast: takes size, speed, default, debug"},
      {"std=c77", "std=c77: takes c89, sdcc89, c99, sdcc99"},
      {"model=huge", "model=huge: takes small, medium, large, flat24"},
      {"in-build=on", "in-build is not a setting of the project"},
      {"device=Atmel/AT89C99", "device=Atmel/AT89C99: the device database has no such device"},
      {"optimize=size", "optimize is given twice"},
      {"define=F_CPU=12", "give NAME=VALUE as cflags=-DNAME=VALUE"},
      {"define", "define is not KEY=VALUE"},
  };
  for (const auto& [assignment, reason] : refused) {
    // Each run pairs a valid optimize=speed with the bad assignment. One bad assignment must
    // discard the whole run, and optimize=size then counts as optimize given twice.
    Result run = Pravex({"set", "demo.prj", "optimize=speed", assignment});
    EXPECT_EQ(run.exit_code, 1) << assignment;
    EXPECT_TRUE(Contains(run.err, reason)) << run.err;
    // Exit code 1 and a single line, with the project file unchanged.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(Read("demo.prj"), text) << assignment;
  }
}

// Lines of `pravex get` as arguments of `pravex set`.
std::vector<std::string> LinesOf(const std::string& text) {
  // get ends every line with a newline, so no text is left after the last one.
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST_F(CliTest, GetShowsWhatSetWroteAndSetTakesGetsLinesBackUnchanged) {
  ASSERT_EQ(Pravex({"new", "demo.prj"}).exit_code, 0);
  ASSERT_EQ(Pravex({"add", "demo.prj", "main.c", "boot.asm"}).exit_code, 0);
  // These assignments cover the device, memory, output, compiler, linker and build-step pages. An
  // empty item before a semicolon, as in xdata and post-build, keeps its place.
  const std::vector<std::string> assignments = {
      "device=Atmel/AT89C52", "model=large", "clock=11.0592", "code=0,0x8000",
      "xdata=;0x8000,0x800", "output=out/fw", "debug-info=off", "include=inc;../common",
      "lib-path=lib", "libs=m.lib;io.lib", "ldflags=--xram-size 2048", "pre-build=gen.sh;two.sh",
      "post-build=;after"};
  std::vector<std::string> args = {"set", "demo.prj"};
  args.insert(args.end(), assignments.begin(), assignments.end());
  Result set = Pravex(args);
  ASSERT_EQ(set.exit_code, 0) << set.err;

  Result got = Pravex({"get", "demo.prj"});
  ASSERT_EQ(got.exit_code, 0) << got.err;
  // The pages keep addresses in their own form.
  for (const char* line : {"device=Atmel/AT89C52", "model=large", "clock=11.0592",
                           "code=0x0000,0x8000", "xdata=;0x8000,0x0800", "output=out/fw",
                           "type=program", "format=hex", "debug-info=off", "include=inc;../common",
                           "std=sdcc89", "optimize=debug", "lib-path=lib", "libs=m.lib;io.lib",
                           "ldflags=--xram-size 2048", "pre-compile=", "pre-build=gen.sh;two.sh",
                           "post-build=;after"}) {
    // The added leading newline lets each expected line match only a whole line of the output.
    EXPECT_TRUE(Contains("\n" + got.out, std::string("\n") + line + "\n")) << line << "\n" << got.out;
  }
  std::string text = Read("demo.prj");
  EXPECT_TRUE(Contains(text, "OutName=\"0,.\\out\\fw\"")) << text;
  // The list typed with semicolons is stored with | between the folders.
  EXPECT_TRUE(Contains(text, "Inc=\"inc|../common\"")) << text;
  // clock also sets SIMCLK, and both are stored with six decimals.
  EXPECT_TRUE(Contains(text, "CLK=\"11.059200\" SIMCLK=\"11.059200\"")) << text;

  Result value = Pravex({"get", "demo.prj", "include"});
  EXPECT_EQ(value.out, "inc;../common\n");

  // Every value set again as get shows it: nothing to do, nothing written, no Rebuild mark.
  std::vector<std::string> again = {"set", "demo.prj"};
  for (const std::string& line : LinesOf(got.out)) again.push_back(line);
  // Feeding get's own lines back to set finds nothing to change. It prints no "set" line and the
  // file stays byte for byte the same.
  Result same = Pravex(again);
  ASSERT_EQ(same.exit_code, 0) << same.err;
  EXPECT_FALSE(Contains(same.out, "set ")) << same.out;
  EXPECT_EQ(Read("demo.prj"), text);

  // A file has its own keys; what it does not set comes from the enclosing level.
  Result own = Pravex({"set", "demo.prj", "--file", "boot.asm", "in-build=off", "asflags=-l",
                       "include=asm"});
  ASSERT_EQ(own.exit_code, 0) << own.err;
  Result file = Pravex({"get", "demo.prj", "--file", "boot.asm"});
  EXPECT_EQ(file.out, "include=asm\ndefine=\nasflags=-l\nin-build=off\nown-settings=inherit\n");
  Result wrong = Pravex({"get", "demo.prj", "--file", "boot.asm", "cflags"});
  EXPECT_EQ(wrong.exit_code, 1);
  // A key of the other kind of source is refused with exit code 1 and the kind named in the
  // message.
  EXPECT_TRUE(Contains(wrong.err, "cflags is not a setting of an assembler file")) << wrong.err;
}

}  // namespace
