#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os/paths.h"
#include "testing/test_support.h"
#include "abi/interface.h"
#include "abi/xml_node.h"

namespace {

// What the fake plug-in side saw and answers.
struct Fake {
  std::vector<std::string> requests;                 // "name:out_of_date" per FileCommand
  std::map<std::string, std::string> commands;       // element name -> command to hand out
  std::vector<std::string> outputs;                  // ToolOutput texts
  std::map<std::string, std::vector<std::string>> headers;  // LookupFile key -> headers
  std::vector<std::string> lookup_keys;
  ThreeWordText text{};
  std::string text_storage;
  size_t cursor = 0;
};
Fake* fake = nullptr;

std::string ElementName(XmlNode* element) {
  const char* path = element->GetAttribute("RelativePath");
  return path ? path : element->NameText();
}

ThreeWordText* FakeFileCommand(void*, void*, XmlNode* element, int32_t out_of_date) {
  std::string name = ElementName(element);
  fake->requests.push_back(name + ":" + std::to_string(out_of_date));
  fake->text_storage = out_of_date ? fake->commands[name] : "";
  fake->text = {fake->text_storage.data(), fake->text_storage.size() + 1, fake->text_storage.size()};
  return &fake->text;
}

void FakeToolOutput(const char* text, int32_t length) { fake->outputs.emplace_back(text, length); }

int32_t FakeLookupFile(const char* path, char* buffer, int32_t, int32_t first) {
  if (first) fake->lookup_keys.push_back(path);
  auto found = fake->headers.find(path);
  if (found == fake->headers.end()) return 0;
  fake->cursor = first ? 0 : fake->cursor + 1;
  if (fake->cursor >= found->second.size()) return 0;
  std::snprintf(buffer, 4096, "%s", found->second[fake->cursor].c_str());
  return 1;
}

class MakeLibraryTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    std::string build = std::getenv("PRAVEX_BUILD_DIR") ? std::getenv("PRAVEX_BUILD_DIR") : ".";
    library_ = ::dlopen((build + "/host/Build/OrmMake.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<OrmMakeEntryFn>(::dlsym(library_, "OrmMakeEntry"));
    auto set_table = reinterpret_cast<void (*)(void**)>(::dlsym(library_, "OrmMakeSetHostTable"));
    ASSERT_TRUE(entry && set_table);
    entry(make_table_);
    make_table_[kMakeFileCommand] = reinterpret_cast<void*>(&FakeFileCommand);
    make_table_[kMakeToolOutput] = reinterpret_cast<void*>(&FakeToolOutput);
    plugin_table_[kSlotLookupFile] = reinterpret_cast<void*>(&FakeLookupFile);
    set_table(plugin_table_);
    fake = &fake_;

    // demo.prj: a.c, a filter holding b.c, and a header; objects in .\Debug.
    root_ = new XmlNode("HalvardProject");
    XmlNode* configurations = Add(root_, "Configurations");
    XmlNode* configuration = Add(configurations, "Configuration");
    configuration->SetAttribute("Name", "Debug");
    Add(configuration, "SDCC_Output")->SetAttribute("OutName", "0,.\\Debug\\demo");
    Add(configuration, "SDCC_List")->SetAttribute("Path", ".\\Debug");
    XmlNode* files = Add(root_, "Files");
    AddFile(files, ".\\a.c", "a.rel");
    AddFile(Add(files, "Filter"), "b.c", "b.rel");
    AddFile(files, ".\\inc\\h.h", nullptr);
    ::mkdir((folder_ + "/Debug").c_str(), 0755);
    ::mkdir((folder_ + "/inc").c_str(), 0755);
    for (const char* name : {"a.c", "b.c", "inc/h.h"}) Touch(name, 1000);
    for (const char* name : {"Debug/a.rel", "Debug/b.rel"}) Touch(name, 2000);
    Touch("Debug/demo.hex", 3000);
    fake_.headers[Windows("/b.c")] = {".\\inc\\h.h"};

    std::string project_folder = Windows("/");
    MakeProjectInfo info{};
    info.project_folder = {project_folder.data(), project_folder.size() + 1, project_folder.size()};
    info.root = root_;
    SlotAs<MakeOpenProjectFn>(make_table_, kMakeOpenProject)(&info);
  }

  void TearDown() override {
    delete root_;
    if (library_ != nullptr) ::dlclose(library_);
  }

  static XmlNode* Add(XmlNode* parent, const char* name) {
    XmlNode* child = new XmlNode(name);
    parent->AppendChild(child);
    return child;
  }
  static void AddFile(XmlNode* parent, const char* path, const char* output) {
    XmlNode* file = Add(parent, "File");
    file->SetAttribute("RelativePath", path);
    if (output != nullptr) file->SetAttribute("Output", output);
  }
  std::string Windows(const std::string& relative) { return os::ToWindowsPath(folder_ + relative); }
  void Touch(const std::string& name, time_t time) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::app).flush();
    utimbuf times{time, time};
    ::utime(path.c_str(), &times);
  }
  int32_t Build(const char* configuration, int32_t rebuild_all) {
    return SlotAs<MakeBuildFn>(make_table_, kMakeBuild)(configuration, rebuild_all);
  }

  test_support::TestFolder scratch_{"pravex-make"};
  std::string folder_ = scratch_.posix();
  void* library_ = nullptr;
  void* make_table_[kMakeTableSize] = {};
  void* plugin_table_[kPluginTableSize] = {};
  XmlNode* root_ = nullptr;
  Fake fake_;
};

TEST_F(MakeLibraryTest, DecidesWhatIsOutOfDate) {
  struct Case {
    const char* what;
    std::function<void(MakeLibraryTest*)> change;
    int32_t rebuild_all;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"all up to date", [](MakeLibraryTest*) {}, 0,
       {".\\a.c:0", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"source newer", [](MakeLibraryTest* t) { t->Touch("a.c", 2500); }, 0,
       {".\\a.c:1", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"header newer", [](MakeLibraryTest* t) { t->Touch("inc/h.h", 2500); }, 0,
       {".\\a.c:0", "b.c:1", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"header gone", [](MakeLibraryTest* t) { ::unlink((t->folder_ + "/inc/h.h").c_str()); }, 0,
       {".\\a.c:0", "b.c:1", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"object missing", [](MakeLibraryTest* t) { ::unlink((t->folder_ + "/Debug/b.rel").c_str()); }, 0,
       {".\\a.c:0", "b.c:1", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"output missing", [](MakeLibraryTest* t) { ::unlink((t->folder_ + "/Debug/demo.hex").c_str()); }, 0,
       {".\\a.c:0", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:1"}},
      {"object newer than output", [](MakeLibraryTest* t) { t->Touch("Debug/a.rel", 4000); }, 0,
       {".\\a.c:0", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:1"}},
      {"rebuild all", [](MakeLibraryTest*) {}, 1,
       {".\\a.c:1", "b.c:1", ".\\inc\\h.h:1", "HalvardProject:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"a.c", "b.c", "inc/h.h"}) Touch(name, 1000);
    for (const char* name : {"Debug/a.rel", "Debug/b.rel"}) Touch(name, 2000);
    Touch("Debug/demo.hex", 3000);
    c.change(this);
    fake_.requests.clear();
    EXPECT_EQ(Build("Debug", c.rebuild_all), 1);
    EXPECT_EQ(fake_.requests, c.requests);
  }
  // The dependency lookups use the plug-in's own absolute form of the source path.
  EXPECT_EQ(fake_.lookup_keys.front(), Windows("/a.c"));
}

TEST_F(MakeLibraryTest, ALinkedLibraryNewerThanTheOutputRelinks) {
  ::mkdir((folder_ + "/lib").c_str(), 0755);
  XmlNode* library = Add(root_->FindChild("Files"), "File");
  library->SetAttribute("RelativePath", ".\\lib\\m.lib");
  library->SetAttributeInt("FileType", 10);
  struct Case {
    const char* what;
    time_t library_time;  // 0: the library is gone
    const char* link_request;
  };
  const Case cases[] = {
      {"older than the output", 2500, "HalvardProject:0"},
      {"newer than the output", 4000, "HalvardProject:1"},
      {"gone", 0, "HalvardProject:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((folder_ + "/lib/m.lib").c_str());
    if (c.library_time != 0) Touch("lib/m.lib", c.library_time);
    fake_.requests.clear();
    EXPECT_EQ(Build("Debug", 0), 1);
    EXPECT_EQ(fake_.requests.back(), c.link_request);
  }
}

TEST_F(MakeLibraryTest, RunsCommandsAndPassesWholeLines) {
  Touch("a.c", 2500);
  fake_.commands[".\\a.c"] = "printf \"one\\ntwo\"";
  EXPECT_EQ(Build("Debug", 0), 1);
  // A command ran for a.c, so the root is asked to link even though the hex is newer.
  EXPECT_EQ(fake_.requests.back(), "HalvardProject:1");
  ASSERT_EQ(fake_.outputs.size(), 1u);
  EXPECT_EQ(fake_.outputs[0], "one\ntwo\n");
}

TEST_F(MakeLibraryTest, ProgramThatCannotStartIsReportedAsAnError) {
  fake_.commands["HalvardProject"] = "/nonexistent/sdcc -o x";
  EXPECT_EQ(Build("Debug", 1), 1);
  ASSERT_EQ(fake_.outputs.size(), 1u);
  EXPECT_EQ(fake_.outputs[0], "error: cannot start /nonexistent/sdcc -o x\n");
}

TEST_F(MakeLibraryTest, UnknownConfigurationDoesNotBuild) {
  EXPECT_EQ(Build("Release", 0), 0);
  EXPECT_EQ(Build(nullptr, 0), 0);
  EXPECT_TRUE(fake_.requests.empty());
}

TEST_F(MakeLibraryTest, CompileFileRunsTheFilesCommand) {
  auto compile = SlotAs<MakeCompileFileFn>(make_table_, kMakeCompileFile);
  XmlNode* a = root_->FindChild("Files")->first_child();
  EXPECT_EQ(compile("Debug", a), 0);  // no command for it yet
  fake_.commands[".\\a.c"] = "true";
  EXPECT_EQ(compile("Debug", a), 1);
  EXPECT_EQ(fake_.requests, (std::vector<std::string>{".\\a.c:1", ".\\a.c:1"}));
  auto forward = SlotAs<MakeForwardFn>(make_table_, kMakeForwardTarget);
  EXPECT_EQ(forward(1, 2, 3, 4), 0);
}

}  // namespace
