#include <gtest/gtest.h>

#include "testing/build_test_support.h"
#include "abi/xml_node.h"

namespace {

// Records what is deleted, in order.
struct RecordingFileSystem : os::MemoryFileSystem {
  bool Delete(const std::string& path) override {
    deleted.push_back(path);
    return MemoryFileSystem::Delete(path);
  }
  std::vector<std::string> deleted;
};

TEST(Clean, DeletesWhatTheBuildMadeAndNoProjectFile) {
  BuildProject p;
  RecordingFileSystem fs;
  p.engine().fs = &fs;
  p.AddFile(p.t.files, "lib\\m.lib");
  p.AddFile(p.t.files, "main.c");
  // An assembler source kept in the intermediate folder: its object's ".asm" is itself.
  p.AddFile(p.t.files, "Debug\\util.asm");
  XmlNode* off = p.AddFile(p.t.files, "off.c");
  AddChild(off, "SDCC_FileCfg", {{"IncBld", "0"}});
  fs.AddFile("Z:\\w\\Debug\\util.asm", "source");
  fs.AddFile("Z:\\w\\Debug\\lib\\m.lib", "a library that happens to be here");

  p.engine().Clean();
  std::vector<std::string> expected;
  for (const char* name : {"main.rel", "main.adb", "main.asm", "main.lst", "main.sym",
                           "main.rst", "util.rel", "util.adb", "util.lst", "util.sym",
                           "util.rst"}) {
    expected.push_back(std::string("Z:\\w\\Debug\\") + name);
  }
  expected.push_back("Z:\\w\\Debug\\demo.hex");
  for (const char* name : {"main.map", "main.mem", "main"}) {
    expected.push_back(std::string("Z:\\w\\Debug\\") + name);
  }
  // sdcc's debug companions in the folder it ran in, and the linker's files named after the
  // output it was told to write.
  expected.push_back("Z:\\w\\main.adb");
  expected.push_back("Z:\\w\\util.adb");
  for (const char* name : {"demo.map", "demo.mem", "demo.lk", "demo.omf", "demo.cdb", "demo.ihx"}) {
    expected.push_back(std::string("Z:\\w\\Debug\\") + name);
  }
  EXPECT_EQ(fs.deleted, expected);
  EXPECT_TRUE(fs.Exists("Z:\\w\\Debug\\util.asm"));
  EXPECT_TRUE(fs.Exists("Z:\\w\\Debug\\lib\\m.lib"));
}

TEST(Clean, ProjectWithoutObjectsDeletesNothing) {
  BuildProject p;
  RecordingFileSystem fs;
  p.engine().fs = &fs;
  XmlNode* off = p.AddFile(p.t.files, "main.c");
  AddChild(off, "SDCC_FileCfg", {{"IncBld", "0"}});
  p.engine().Clean();
  EXPECT_TRUE(fs.deleted.empty());
}

}  // namespace
