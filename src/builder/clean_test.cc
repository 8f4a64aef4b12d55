#include <gtest/gtest.h>

#include "abi/xml_node.h"
#include "os/file_system.h"
#include "testing/build_test_support.h"
#include "testing/test_support.h"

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
  for (const char* name : {"main.map", "main.mem"}) {
    expected.push_back(std::string("Z:\\w\\Debug\\") + name);
  }
  // The linker's files named after the output it was told to write, then the dependency
  // scan's debug companions in the folder it ran in.
  for (const char* name : {"demo.map", "demo.mem", "demo.lk", "demo.omf", "demo.cdb", "demo.ihx"}) {
    expected.push_back(std::string("Z:\\w\\Debug\\") + name);
  }
  expected.push_back("Z:\\w\\main.adb");
  expected.push_back("Z:\\w\\util.adb");
  EXPECT_EQ(fs.deleted, expected);
  EXPECT_TRUE(fs.Exists("Z:\\w\\Debug\\util.asm"));
  EXPECT_TRUE(fs.Exists("Z:\\w\\Debug\\lib\\m.lib"));
}

// Names the project file makes up: each case sets one value and lists files that must
// survive a clean; "Z:\\w\\Debug\\demo.hex" (what the build made) must go.
TEST(Clean, HostileNamesDeleteNothingOutsideTheOutputFolders) {
  struct Case {
    const char* output;    // the File's Output
    const char* out_name;  // SDCC_Output OutName
    const char* listing;   // SDCC_List Path
    std::vector<std::string> kept;
    std::vector<std::string> deleted;
  };
  const Case cases[] = {
      {"Z:\\home\\me\\v\\notes.rel", nullptr, nullptr,
       {"Z:\\home\\me\\v\\notes", "Z:\\home\\me\\v\\notes.asm", "Z:\\home\\me\\v\\notes.lst",
        "Z:\\home\\me\\v\\notes.map", "Z:\\home\\me\\v\\notes.rel"},
       {"Z:\\w\\Debug\\demo.hex"}},
      {"..\\..\\home\\me\\.bashrc.rel", nullptr, nullptr,
       {"Z:\\home\\me\\.bashrc", "Z:\\home\\me\\.bashrc.rel", "Z:\\home\\me\\.bashrc.lst"},
       {"Z:\\w\\Debug\\demo.hex"}},
      // The object's name without an extension is a user's file next to the project.
      {nullptr, nullptr, ".", {"Z:\\w\\main", "Z:\\w\\main.c"}, {"Z:\\w\\main.rel", "Z:\\w\\main.map"}},
      {"main.txt", nullptr, nullptr, {"Z:\\w\\Debug\\main.txt"}, {"Z:\\w\\Debug\\main.lst"}},
      {nullptr, ".\\..\\..\\home\\me\\.profile", nullptr,
       {"Z:\\home\\me\\.profile", "Z:\\home\\me\\notes.map"}, {"Z:\\home\\me\\.profile.hex"}},
      {nullptr, nullptr, "..\\..\\home\\me", {"Z:\\home\\me\\main", "Z:\\home\\me\\main.c"},
       {"Z:\\home\\me\\main.rel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output ? c.output : "") + (c.out_name ? c.out_name : "") +
                 (c.listing ? c.listing : ""));
    BuildProject p;
    os::MemoryFileSystem fs;
    p.engine().fs = &fs;
    XmlNode* main = p.AddFile(p.t.files, "main.c");
    if (c.output) main->SetAttribute("Output", c.output);
    if (c.out_name) p.Section("SDCC_Output")->SetAttribute("OutName", c.out_name);
    if (c.listing) p.Section("SDCC_List")->SetAttribute("Path", c.listing);
    p.Reload();
    for (const auto& list : {c.kept, c.deleted}) {
      for (const std::string& path : list) fs.AddFile(path, "x");
    }
    fs.AddFile("Z:\\w\\Debug\\demo.hex", "x");
    fs.AddFile("Z:\\w\\main.c", "x");
    p.engine().Clean();
    for (const std::string& path : c.kept) EXPECT_TRUE(fs.Exists(path)) << path;
    for (const std::string& path : c.deleted) EXPECT_FALSE(fs.Exists(path)) << path;
  }
}

// A link inside the intermediate folder leads out of it; what lies behind it is not the
// build's.
TEST(Clean, FollowsLinksBeforeDecidingWhatIsInside) {
  test_support::TestFolder folder;
  ASSERT_FALSE(folder.posix().empty());
  folder.Write("p/Debug/main.rel", "object");
  folder.Write("elsewhere/util.rel", "not the build's");
  folder.Write("elsewhere/util.lst", "not the build's");
  if (!test_support::MakeFolderLink(folder.Path("elsewhere"), folder.Path("p/Debug/out"))) {
    GTEST_SKIP() << "the system refused the symbolic link (Windows wants a privilege for it)";
  }
  BuildProject p;
  p.engine().fs = &os::RealFileSystem();
  p.engine().project_path = folder.Win("p\\demo.prj");
  p.engine().project_folder = folder.Win("p");
  p.AddFile(p.t.files, "main.c");
  XmlNode* util = p.AddFile(p.t.files, "util.c");
  util->SetAttribute("Output", "out\\util.rel");
  p.Reload();
  p.engine().Clean();
  EXPECT_FALSE(folder.Exists("p/Debug/main.rel"));
  EXPECT_TRUE(folder.Exists("elsewhere/util.rel"));
  EXPECT_TRUE(folder.Exists("elsewhere/util.lst"));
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
