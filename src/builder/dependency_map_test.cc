/*
 * Checks the make-rule parser and the dependency scan built on it. The Scan fixture answers every
 * process it runs with `answer`, so ScanFile parses that text. The results are read back through
 * LookupFile, the dependencies map or NeedsCompile. Other cases cover FillDependencies reading Dep
 * children, the buffer bounds of the lookups and the order of include and source folders.
 */
#include "builder/dependency_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "testing/build_test_support.h"
#include "abi/xml_node.h"

namespace {

using Names = std::vector<std::string>;

TEST(ParseMakeRule, ReadsTargetsPrerequisitesAsMakeDoes) {
  struct Case {
    const char* text;
    Names names;
  } cases[] = {
      // What sdcc on Linux prints, continuation lines included.
      {"main.rel: main.c /usr/bin/../share/sdcc/include/mcs51/8052.h \\\n"
       " /usr/share/sdcc/include/mcs51/8051.h inc/project.h \\\n ../mathlib/mathlib.h\n",
       {"main.c", "/usr/bin/../share/sdcc/include/mcs51/8052.h",
        "/usr/share/sdcc/include/mcs51/8051.h", "inc/project.h", "../mathlib/mathlib.h"}},
      // Windows form: drive letters, CRLF continuations, headers without drive letters in a run.
      {"C:\\p\\main.rel: C:\\p\\main.c C:/sdcc/include/stdio.h \\\r\n a.h b.h\r\n",
       {"C:\\p\\main.c", "C:/sdcc/include/stdio.h", "a.h", "b.h"}},
      {"main.rel: main.c my\\ dir/x.h\n", {"main.c", "my dir/x.h"}},
      {"main.rel: main.c\n", {"main.c"}},
      // Diagnostics and usage texts are no rules.
      {"main.c:3:21: fatal error: project.h: No such file or directory\n"
       "compilation terminated.\n",
       {}},
      {"at 1: error 119: don't know what to do with file 'asm/twice.asm'.\n"
       "Usage : sdcc [options] filename\nGeneral options:\n  -M   Preprocessor option\n",
       {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(build::ParseMakeRule(c.text), c.names) << c.text;
}

// A group with its own compiler section holds src\\main.c, which has one as well, so the command
// can show both Inc folders.
struct Scan : BuildProject {
  Scan() {
    XmlNode* group = AddChild(t.files, "Filter", {{"Name", "g"}});
    AddChild(group, "SDCC_CParam", {{"Inc", "grp"}, {"Def", ""}});
    file = AddFile(group, "src\\main.c");
    AddChild(file, "SDCC_CParam", {{"Def", "FOO=1"}, {"Inc", "own"}});
    // Every run returns the current answer, whatever the command, so each ScanFile sees the text
    // set just before it.
    run = [this](const std::string&) { return answer; };
  }
  std::string Headers(const char* path) {
    std::string all;
    char buffer[300];
    // Walks LookupFile from first=1 until it returns 0, joining the headers with ";".
    for (int first = 1; engine().LookupFile(path, buffer, sizeof buffer, first); first = 0) {
      all += std::string(buffer) + ";";
    }
    return all;
  }
  XmlNode* file;
  std::string answer;
};

TEST(ScanFile, RecordsHeadersProjectRelativeWithoutTheSource) {
  Scan s;
  s.answer = "main.rel: src/main.c /usr/share/sdcc/include/mcs51/8052.h \\\n"
             " inc/my\\ project.h src/../inc/util.h\n";
  ASSERT_EQ(s.engine().ScanFile("src\\main.c"), 1);
  ASSERT_EQ(s.processes.size(), 1u);
  const std::string& command = s.processes[0];
  // The same folders and definitions as the file's compile, then the source.
  EXPECT_EQ(command.rfind(QuotedTool("sdcc") + " ", 0), 0u) << command;
  EXPECT_NE(command.find("-I\"own\""), std::string::npos) << command;
  EXPECT_NE(command.find("-I\"grp\""), std::string::npos) << command;
  EXPECT_NE(command.find("-DFOO=1"), std::string::npos) << command;
  EXPECT_NE(command.find(" -M \"Z:\\w\\src\\main.c\""), std::string::npos) << command;
  EXPECT_EQ(s.Headers("Z:\\w\\src\\main.c"),
            "..\\usr\\share\\sdcc\\include\\mcs51\\8052.h;.\\inc\\my project.h;.\\inc\\util.h;");
}

TEST(ScanFile, NoHeaderRemovesTheEntry) {
  Scan s;
  s.answer = "main.rel: src/main.c inc/a.h\n";
  s.engine().ScanFile("src\\main.c");
  EXPECT_EQ(s.Headers("Z:\\w\\src\\main.c"), ".\\inc\\a.h;");
  // Output with no rule leaves no headers, and the entry itself goes.
  s.answer = "src/main.c:3:21: fatal error: a.h: No such file or directory\n";
  s.engine().ScanFile("src\\main.c");
  EXPECT_EQ(s.engine().dependencies.count("Z:\\w\\src\\main.c"), 0u);
  char buffer[64];
  EXPECT_EQ(s.engine().LookupFile("Z:\\w\\src\\main.c", buffer, sizeof buffer, 1), 0);
  // Without a compiler section nothing runs.
  s.Section("SDCC_CParam")->SetAttribute("Inc", "x");
  // removed owns the detached section, which is freed when the test ends.
  std::unique_ptr<XmlNode> removed(s.Section("SDCC_CParam"));
  s.configuration->RemoveChild(removed.get());
  EXPECT_EQ(s.engine().ScanFile("src\\main.c"), 0);
}

// However long the compiler's list, every header is kept: the one past a cut is the one
// whose edit would otherwise never recompile the source.
TEST(ScanFile, KeepsTheWholeListHoweverLong) {
  Scan s;
  s.answer = "main.rel: src/main.c";
  // 1500 names of about 60 bytes each push the answer past 64 KiB, as the assertion confirms.
  for (int i = 0; i < 1500; ++i) {
    char name[128];
    std::snprintf(name, sizeof name, " \\\n inc/a_rather_long_header_name_that_fills_the_buffer_%04d.h", i);
    s.answer += name;
  }
  s.answer += "\n";
  ASSERT_GT(s.answer.size(), 64u * 1024);
  s.engine().ScanFile("src\\main.c");
  EXPECT_EQ(s.engine().dependencies["Z:\\w\\src\\main.c"].size(), 1500u);
  EXPECT_EQ(s.engine().dependencies["Z:\\w\\src\\main.c"].count(
                ".\\inc\\a_rather_long_header_name_that_fills_the_buffer_1499.h"),
            1u);
}

TEST(HeadersNewerThan, ComparesRecordedHeadersWithTheObject) {
  Scan s;
  s.t.fs.AddFile("Z:\\w\\src\\main.c", "", 10);
  s.t.fs.AddFile("Z:\\w\\inc\\a.h", "", 10);
  s.t.fs.AddFile("Z:\\w\\Debug\\main.rel", "", 20);
  s.answer = "main.rel: src/main.c inc/a.h\n";
  s.engine().ScanFile("src\\main.c");
  // With source and header at 10 and the object at 20, nothing needs compiling; moving the header
  // to 30 makes the file out of date.
  EXPECT_EQ(s.engine().NeedsCompile(s.file), 0);
  s.t.fs.SetTime("Z:\\w\\inc\\a.h", 30);
  EXPECT_EQ(s.engine().NeedsCompile(s.file), 1);
}

TEST(FillDependencies, TakesTheDependencyChildrenOfSources) {
  BuildProject p;
  XmlNode* main = p.AddFile(p.t.files, "main.c");
  AddChild(main, "Dep", {{"RelativePath", "b.h"}});
  AddChild(main, "Dep", {{"RelativePath", "a.h"}});
  AddChild(main, "Dep", {{"RelativePath", ""}});
  XmlNode* header = p.AddFile(p.t.files, "x.h");
  AddChild(header, "Dep", {{"RelativePath", "y.h"}});
  p.engine().FillDependencies();
  // Only main.c gets an entry: the empty path is skipped, x.h is no source, and the set orders a.h
  // before b.h.
  ASSERT_EQ(p.engine().dependencies.size(), 1u);
  EXPECT_EQ(p.engine().dependencies["Z:\\w\\main.c"], (std::set<std::string>{"a.h", "b.h"}));
}

TEST(Lookups, NeverWritePastTheBuffer) {
  Scan s;
  s.answer = "main.rel: src/main.c inc/a_rather_long_header_name.h\n";
  s.engine().ScanFile("src\\main.c");
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  // With a buffer of 8, too short for the path, the call returns 0, writes an empty string and
  // leaves byte 8 with its fill.
  EXPECT_EQ(s.engine().LookupFile("Z:\\w\\src\\main.c", buffer, 8, 1), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[8], '#');
  EXPECT_EQ(s.engine().LookupInclude(buffer, 4, 1), 0);
  EXPECT_EQ(buffer[4], '#');
  // A null buffer with size 0 is refused without a write.
  EXPECT_EQ(s.engine().LookupInclude(nullptr, 0, 1), 0);
}

TEST(Lookups, IncludeAndSourceFoldersInOrder) {
  BuildProject p;
  // The stored lists use "?" between folders; a trailing one is dropped.
  p.t.preferences["SDCCInclude"] = "Z:\\sdcc\\include?Z:\\sdcc\\include\\mcs51?";
  p.t.preferences["SDCCSource"] = "Z:\\src1?Z:\\src2";
  p.Section("SDCC_AsmParam")->SetAttribute("Inc", "asm");
  p.Section("SDCC_CParam")->SetAttribute("Inc", "inc|..\\lib");
  auto list = [&](auto lookup) {
    std::string all;
    char buffer[100];
    for (int first = 1; (p.engine().*lookup)(buffer, sizeof buffer, first); first = 0) {
      all += std::string(buffer) + "|";
    }
    return all;
  };
  // The include preference comes first as one entry with ";" between folders, then the assembler's
  // Inc, then the compiler's Inc split on "|", then two folders beside Z:\\host\\device.
  EXPECT_EQ(list(&BuildEngine::LookupInclude),
            "Z:\\sdcc\\include;Z:\\sdcc\\include\\mcs51|asm|inc|..\\lib|"
            "Z:\\host\\device\\..\\include\\mcs51|Z:\\host\\device\\..\\include|");
  EXPECT_EQ(list(&BuildEngine::LookupSource), "Z:\\src1|Z:\\src2|");
  p.t.preferences.erase("SDCCSource");
  // Without SDCCSource there are no source folders.
  EXPECT_EQ(list(&BuildEngine::LookupSource), "");
}

}  // namespace
