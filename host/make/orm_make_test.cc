/*
 * Loads the make library as a dynamic library, swaps its host callbacks for fakes that record what
 * it asks for, and checks its build decisions and how it runs tools. SetUp fills make_table_
 * through the library's entry point, replaces the FileCommand and ToolOutput slots, and hands the
 * library a plug-in table holding only LookupFile. It then builds a small project tree, sets file
 * write times, and opens the project. Each test changes times, commands or options, calls Build,
 * and compares what the global Fake collected. Several tests also change the process's current
 * folder so that relative paths in the commands resolve.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os/dynamic_library.h"
#include "os/paths.h"
#include "testing/test_support.h"
#include "abi/interface.h"
#include "abi/xml_node.h"

namespace {

// The tests' commands, in the tools each system has: POSIX sh and its utilities, or the
// Windows command interpreter (wine's is a small one: no redirection of standard error).
#ifdef _WIN32
std::string Succeeds(const std::string& tag = "") { return "cmd /c rem " + tag; }
const char kTwoLines[] = "cmd /c \"echo one& echo two\"";
const char kTwoLinesOutput[] = "one\r\ntwo\r\n";
// Stays busy for about thirty seconds, long enough to be stopped by a timeout or a cancel.
const char kRunsLong[] = "cmd /c \"ping -n 30 127.0.0.1 > nul\"";
const char kRunsLongName[] = "cmd";
// Writes a non-empty object before it waits, so the cancel test can tell the tool has started
// writing.
const char kWritesThenRunsLong[] = "cmd /c \"echo partial> Debug\\a.rel& ping -n 30 127.0.0.1 > nul\"";
#else
std::string Succeeds(const std::string& tag = "") { return "true " + tag; }
const char kTwoLines[] = "printf \"one\\ntwo\"";
const char kTwoLinesOutput[] = "one\ntwo\n";
const char kRunsLong[] = "sleep 30";
const char kRunsLongName[] = "sleep";
const char kWritesThenRunsLong[] = "sh -c \"echo partial > Debug/a.rel; sleep 30\"";
#endif

// What the fake plug-in side saw and answers.
struct Fake {
  std::vector<std::string> requests;                 // "name:out_of_date" per FileCommand
  std::map<std::string, std::string> commands;       // element name -> command to hand out
  std::vector<std::string> outputs;                  // ToolOutput texts
  std::map<std::string, std::vector<std::string>> headers;  // LookupFile key -> headers
  std::vector<std::string> lookup_keys;
  // Handed back to the library; its pointer aims into text_storage, so it stays valid only until
  // the next FileCommand call.
  ThreeWordText text{};
  std::string text_storage;
  // Index into the current key's header list, kept between the calls of one LookupFile
  // enumeration.
  size_t cursor = 0;
};
// The fakes are plain function pointers with no context argument, so they reach the fixture's Fake
// through this pointer, which SetUp sets.
Fake* fake = nullptr;

// Files are named by their RelativePath; the project root has none, so it is named by its element
// name, which gives the "HalvardProject" entries.
std::string ElementName(XmlNode* element) {
  const char* path = element->GetAttribute("RelativePath");
  return path ? path : element->NameText();
}

ThreeWordText* FakeFileCommand(void* word1, void* word2, XmlNode* element, int32_t out_of_date) {
  std::string name = ElementName(element);
  // A call carrying the query words only asks for the command: it is not recorded, and it gets the
  // command even when out_of_date is 0.
  bool query = word1 == kCommandQueryWord1 && word2 == kCommandQueryWord2;
  if (!query) fake->requests.push_back(name + ":" + std::to_string(out_of_date));
  // commands[name] inserts an empty entry for unknown names, so a file with no command gets empty
  // text, as does any up-to-date file.
  fake->text_storage = out_of_date || query ? fake->commands[name] : "";
  // The second word counts the terminating null and the third does not; for "true " they are 6 and
  // 5.
  fake->text = {fake->text_storage.data(), fake->text_storage.size() + 1, fake->text_storage.size()};
  return &fake->text;
}

void FakeToolOutput(const char* text, int32_t length) { fake->outputs.emplace_back(text, length); }

// Enumerates the headers stored for a key: first restarts at index 0, later calls advance, and 1
// is returned while a header was copied. For the b.c key, the first call copies ".\inc\h.h" and
// the next call finds cursor 1 past the one entry and returns 0.
int32_t FakeLookupFile(const char* path, char* buffer, int32_t, int32_t first) {
  // Only first calls are recorded, so lookup_keys holds one entry per enumeration.
  if (first) fake->lookup_keys.push_back(path);
  auto found = fake->headers.find(path);
  if (found == fake->headers.end()) return 0;
  fake->cursor = first ? 0 : fake->cursor + 1;
  if (fake->cursor >= found->second.size()) return 0;
  // Assumes a 4096-byte buffer; the size argument is ignored.
  std::snprintf(buffer, 4096, "%s", found->second[fake->cursor].c_str());
  return 1;
}

class MakeLibraryTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    // Falls back to the current folder when the environment variable is unset.
    std::string build = std::getenv("PRAVEX_BUILD_DIR") ? std::getenv("PRAVEX_BUILD_DIR") : ".";
    library_ = os::LoadDynamicLibrary(os::ToWindowsPath(build + "/host/Build/OrmMake.dll"));
    ASSERT_NE(library_, nullptr);
    auto entry = reinterpret_cast<OrmMakeEntryFn>(os::FindSymbol(library_, "OrmMakeEntry"));
    auto set_table =
        reinterpret_cast<void (*)(void**)>(os::FindSymbol(library_, "OrmMakeSetHostTable"));
    ASSERT_TRUE(entry && set_table);
    // The entry point fills the table first, so the two fakes must be written after it or they
    // would be replaced.
    entry(make_table_);
    make_table_[kMakeFileCommand] = reinterpret_cast<void*>(&FakeFileCommand);
    make_table_[kMakeToolOutput] = reinterpret_cast<void*>(&FakeToolOutput);
    plugin_table_[kSlotLookupFile] = reinterpret_cast<void*>(&FakeLookupFile);
    set_table(plugin_table_);
    // Set before the project is opened, in case opening already calls the fakes.
    fake = &fake_;

    // demo.prj: a.c, a filter holding b.c, and a header; objects in .\Debug.
    root_ = new XmlNode("HalvardProject");
    XmlNode* configurations = Add(root_, "Configurations");
    XmlNode* configuration = Add(configurations, "Configuration");
    configuration->SetAttribute("Name", "Debug");
    Add(configuration, "SDCC_Output")->SetAttribute("OutName", "0,.\\Debug\\demo");
    Add(configuration, "SDCC_List")->SetAttribute("Path", ".\\Debug");
    XmlNode* files = Add(root_, "Files");
    // Objects live in Debug and are named by the Output attribute; the header gets none.
    AddFile(files, ".\\a.c", "a.rel");
    AddFile(Add(files, "Filter"), "b.c", "b.rel");
    AddFile(files, ".\\inc\\h.h", nullptr);
    std::filesystem::create_directory(folder_ + "/Debug");
    std::filesystem::create_directory(folder_ + "/inc");
    // Write times rise from sources (1000) to objects (2000) to Debug/demo.hex (3000), so a plain
    // build finds nothing out of date.
    for (const char* name : {"a.c", "b.c", "inc/h.h"}) Touch(name, 1000);
    for (const char* name : {"Debug/a.rel", "Debug/b.rel"}) Touch(name, 2000);
    Touch("Debug/demo.hex", 3000);
    // Keyed by the absolute Windows form of b.c, the form the library looks dependencies up with.
    fake_.headers[Windows("/b.c")] = {".\\inc\\h.h"};

    std::string project_folder = Windows("/");
    MakeProjectInfo info{};
    // Same layout as the command text; Windows("/") ends in a separator.
    info.project_folder = {project_folder.data(), project_folder.size() + 1, project_folder.size()};
    info.root = root_;
    SlotAs<MakeOpenProjectFn>(make_table_, kMakeOpenProject)(&info);
  }

  void TearDown() override {
    delete root_;
    os::FreeDynamicLibrary(library_);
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
  void Touch(const std::string& name, int64_t time) {
    std::string path = folder_ + "/" + name;
    // Append mode creates a missing file empty without truncating an existing one; only the write
    // time changes.
    std::ofstream(path, std::ios::app).flush();
    test_support::SetWriteTime(path, time);
  }
  void SetOptions(int32_t jobs, int32_t timeout_seconds) {
    // The tests that set a timeout or job count put 0, 0 back at their end.
    auto set = reinterpret_cast<void (*)(int32_t, int32_t)>(os::FindSymbol(library_, "OrmMakeSetOptions"));
    ASSERT_NE(set, nullptr);
    set(jobs, timeout_seconds);
  }
  // The C sources get their FileType, so their commands are known to write their objects.
  void MarkSources() {
    WalkFiles(root_, [](XmlNode* file) {
      std::string path = file->GetAttribute("RelativePath");
      // Only paths ending in ".c" are marked, so the header keeps no FileType; the size check
      // keeps substr in range.
      if (path.size() > 2 && path.substr(path.size() - 2) == ".c") file->SetAttributeInt("FileType", 1);
    });
  }
  // Visits each File before descending, so files inside a Filter are reached too, in document
  // order.
  static void WalkFiles(XmlNode* node, const std::function<void(XmlNode*)>& visit) {
    for (XmlNode* child = node->first_child(); child; child = child->next_sibling()) {
      if (child->NameIs("File")) visit(child);
      WalkFiles(child, visit);
    }
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) {
    // The error_code overloads keep a missing file or folder from throwing.
    std::error_code ignored;
    return std::filesystem::exists(folder_ + "/" + name, ignored);
  }
  void Remove(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(folder_ + "/" + name, ignored);
  }
  // Tests expect 1 from a build that finished, even with failed steps, and 0 from an unknown
  // configuration or a cancelled build.
  int32_t Build(const char* configuration, int32_t rebuild_all) {
    return SlotAs<MakeBuildFn>(make_table_, kMakeBuild)(configuration, rebuild_all);
  }

  test_support::TestFolder scratch_{"pravex-make"};
  // Declared after scratch_, so the scratch folder exists before its path is read.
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
  // Requests come in file order, with the root (the link) last. A missing header counts like a
  // newer one, and an object newer than the hex (4000 against 3000) relinks.
  const Case cases[] = {
      {"all up to date", [](MakeLibraryTest*) {}, 0,
       {".\\a.c:0", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"source newer", [](MakeLibraryTest* t) { t->Touch("a.c", 2500); }, 0,
       {".\\a.c:1", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"header newer", [](MakeLibraryTest* t) { t->Touch("inc/h.h", 2500); }, 0,
       {".\\a.c:0", "b.c:1", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"header gone", [](MakeLibraryTest* t) { t->Remove("inc/h.h"); }, 0,
       {".\\a.c:0", "b.c:1", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"object missing", [](MakeLibraryTest* t) { t->Remove("Debug/b.rel"); }, 0,
       {".\\a.c:0", "b.c:1", ".\\inc\\h.h:0", "HalvardProject:0"}},
      {"output missing", [](MakeLibraryTest* t) { t->Remove("Debug/demo.hex"); }, 0,
       {".\\a.c:0", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:1"}},
      {"object newer than output", [](MakeLibraryTest* t) { t->Touch("Debug/a.rel", 4000); }, 0,
       {".\\a.c:0", "b.c:0", ".\\inc\\h.h:0", "HalvardProject:1"}},
      {"rebuild all", [](MakeLibraryTest*) {}, 1,
       {".\\a.c:1", "b.c:1", ".\\inc\\h.h:1", "HalvardProject:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from the SetUp times, and Touch recreates any file the previous case
    // removed as an empty file.
    for (const char* name : {"a.c", "b.c", "inc/h.h"}) Touch(name, 1000);
    for (const char* name : {"Debug/a.rel", "Debug/b.rel"}) Touch(name, 2000);
    Touch("Debug/demo.hex", 3000);
    c.change(this);
    // Only requests are cleared; lookup_keys keeps accumulating, so its first entry comes from the
    // first case.
    fake_.requests.clear();
    EXPECT_EQ(Build("Debug", c.rebuild_all), 1);
    EXPECT_EQ(fake_.requests, c.requests);
  }
  // The dependency lookups use the plug-in's own absolute form of the source path.
  EXPECT_EQ(fake_.lookup_keys.front(), Windows("/a.c"));
}

// Global so that the capture-free lambda below can convert to a plain function pointer; reset to
// -1 so a plan that is never reported fails the case.
int32_t planned_sources = -1;

// Before the first command the host learns how many sources the build compiles: those out of
// date or marked for a rebuild, and only those the build takes.
TEST_F(MakeLibraryTest, TellsHowManySourcesTheBuildCompilesBeforeItStarts) {
  auto observe = reinterpret_cast<void (*)(void (*)(int32_t))>(
      os::FindSymbol(library_, "OrmMakeObservePlan"));
  ASSERT_NE(observe, nullptr);
  observe([](int32_t sources) { planned_sources = sources; });
  // Assembler files: the plug-in assembles them itself, so no command is compared or run.
  WalkFiles(root_, [](XmlNode* file) { file->SetAttributeInt("FileType", 2); });
  XmlNode* filter = root_->FindChild("Files")->FindChild("Filter");
  // The third child of Files, after a.c and the Filter.
  XmlNode* header = root_->FindChild("Files")->first_child()->next_sibling()->next_sibling();
  header->SetAttributeInt("FileType", 4);
  struct Case {
    const char* what;
    std::function<void(MakeLibraryTest*)> change;
    int32_t rebuild_all;
    int32_t planned;
  };
  // The cases run in order and the filter's attributes carry over, so the last case first clears
  // the Rebuild mark left by the one before. Marking the group plans only b.c (1); leaving the
  // group out of a full rebuild plans only a.c (1).
  const Case cases[] = {
      {"all up to date", [](MakeLibraryTest*) {}, 0, 0},
      {"one source newer", [](MakeLibraryTest* t) { t->Touch("a.c", 2500); }, 0, 1},
      {"rebuild all", [](MakeLibraryTest*) {}, 1, 2},
      {"the group marked", [filter](MakeLibraryTest*) { filter->SetAttributeInt("Rebuild", 1); }, 0, 1},
      {"the group left out", [filter](MakeLibraryTest*) {
         filter->SetAttributeInt("Rebuild", 0);
         Add(filter, "SDCC_FileCfg")->SetAttributeInt("IncBld", 0);
       }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"a.c", "b.c", "inc/h.h"}) Touch(name, 1000);
    for (const char* name : {"Debug/a.rel", "Debug/b.rel"}) Touch(name, 2000);
    Touch("Debug/demo.hex", 3000);
    c.change(this);
    planned_sources = -1;
    Build("Debug", c.rebuild_all);
    EXPECT_EQ(planned_sources, c.planned);
  }
  // Unregisters the callback so that later builds no longer write planned_sources.
  observe(nullptr);
}

TEST_F(MakeLibraryTest, ALinkedLibraryNewerThanTheOutputRelinks) {
  std::filesystem::create_directory(folder_ + "/lib");
  XmlNode* library = Add(root_->FindChild("Files"), "File");
  library->SetAttribute("RelativePath", ".\\lib\\m.lib");
  // Linked libraries are compared against the output, not against objects.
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
    // Removed first, so the "gone" case finds no file and the other cases get a fresh one with
    // exactly their time.
    Remove("lib/m.lib");
    if (c.library_time != 0) Touch("lib/m.lib", c.library_time);
    fake_.requests.clear();
    EXPECT_EQ(Build("Debug", 0), 1);
    // Only the last request, the root's, depends on the library's time.
    EXPECT_EQ(fake_.requests.back(), c.link_request);
  }
}

TEST_F(MakeLibraryTest, RunsCommandsAndPassesWholeLines) {
  Touch("a.c", 2500);
  fake_.commands[".\\a.c"] = kTwoLines;
  // The POSIX command prints no final newline, yet the single output ends with one.
  EXPECT_EQ(Build("Debug", 0), 1);
  // A command ran for a.c, so the root is asked to link even though the hex is newer.
  EXPECT_EQ(fake_.requests.back(), "HalvardProject:1");
  ASSERT_EQ(fake_.outputs.size(), 1u);
  EXPECT_EQ(fake_.outputs[0], kTwoLinesOutput);
}

TEST_F(MakeLibraryTest, ProgramThatCannotStartIsReportedAsAnError) {
  fake_.commands["HalvardProject"] = "/nonexistent/sdcc -o x";
  // Only the root has a command; the files get empty text, so nothing else runs.
  EXPECT_EQ(Build("Debug", 1), 1);
  ASSERT_EQ(fake_.outputs.size(), 1u);
  EXPECT_EQ(fake_.outputs[0], "error: cannot start /nonexistent/sdcc\n");
}

// A step fails when its program fails, however it says so; the plug-in must count an error
// for it, its object must go, and no new work starts after it.
TEST_F(MakeLibraryTest, AFailedStepIsAnErrorAndLeavesNoObject) {
  struct Case {
    const char* what;
    std::string command;
    std::string output;
  };
  const Case kCases[] = {
#ifdef _WIN32
      {"exit status", "cmd /c \"echo note& exit 2\"", "note\r\nerror: cmd ended with exit code 2\n"},
      {"exit status, error told", "cmd /c \"echo a.c:1: error 9: bad& exit 1\"",
       "a.c:1: error 9: bad\r\n"},
      {"empty object (a full disk)", "cmd /c \"type nul > Debug\\a.rel\"",
       "error: cmd did not write " + Windows("/Debug/a.rel") + "\n"},
#else
      {"exit status", "sh -c \"echo note; exit 2\"", "note\nerror: sh ended with exit code 2\n"},
      {"exit status, error told", "sh -c \"echo a.c:1: error 9: bad; exit 1\"",
       "a.c:1: error 9: bad\n"},
      {"signal", "sh -c \"kill -9 $$\"", "error: sh was killed by signal 9\n"},
      {"empty object (a full disk)", "sh -c \": > Debug/a.rel\"",
       "error: sh did not write " + Windows("/Debug/a.rel") + "\n"},
#endif
      {"no program", "Z:\\none\\cc.exe x", "error: cannot start Z:\\none\\cc.exe\n"},
  };
  MarkSources();
  // One job, so b.c cannot start beside a.c before a.c fails.
  SetOptions(1, 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Touch("a.c", 2500);  // newer than its object
    // A non-empty old object, so that its removal shows in the check below.
    std::ofstream(folder_ + "/Debug/a.rel") << "an old object";
    fake_.commands[".\\a.c"] = c.command;
    fake_.commands["b.c"] = Succeeds();
    fake_.requests.clear();
    fake_.outputs.clear();
    // The commands write Debug paths relative to the current folder.
    std::filesystem::current_path(folder_);
    // Still 1: the build finished, even though a step failed.
    EXPECT_EQ(Build("Debug", 1), 1);
    ASSERT_FALSE(fake_.outputs.empty());
    EXPECT_EQ(fake_.outputs[0], c.output);
    EXPECT_FALSE(Exists("Debug/a.rel"));
    // b.c is never asked for; the root is, so that the plug-in refuses the link.
    EXPECT_EQ(fake_.requests, (std::vector<std::string>{".\\a.c:1", "HalvardProject:1"}));
  }
}

TEST_F(MakeLibraryTest, AChangedCommandRebuildsAndTheLogSurvivesDamage) {
  MarkSources();
  // Objects are non-empty and their times are up to date, so only the command log decides what is
  // rebuilt.
  std::ofstream(folder_ + "/Debug/a.rel") << "object";
  std::ofstream(folder_ + "/Debug/b.rel") << "object";
  // Tags make each file's command differ, so each log entry is distinct.
  fake_.commands[".\\a.c"] = Succeeds("a");
  fake_.commands["b.c"] = Succeeds("b");
  auto requested = [&](const char* name) {
    for (const std::string& request : fake_.requests) {
      if (request == std::string(name) + ":1") return true;
    }
    return false;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool a, b;
  };
  // The cases build on each other: the first build writes the log, so the second finds nothing to
  // do, and changing b.c's command rebuilds only b.c. An unreadable log, or a folder in the log's
  // place, rebuilds both.
  const Case kCases[] = {
      {"no log yet", [] {}, true, true},
      {"same commands", [] {}, false, false},
      {"changed option", [&] { fake_.commands["b.c"] = Succeeds("b --model-large"); }, false, true},
      {"damaged log", [&] { std::ofstream(folder_ + "/Debug/.pravex-commands") << "\x01\xff"; },
       true, true},
      {"log is a folder", [&] {
         Remove("Debug/.pravex-commands");
         std::filesystem::create_directory(folder_ + "/Debug/.pravex-commands");
       }, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    c.change();
    fake_.requests.clear();
    EXPECT_EQ(Build("Debug", 0), 1);
    EXPECT_EQ(requested(".\\a.c"), c.a);
    EXPECT_EQ(requested("b.c"), c.b);
  }
}

// Two commands at once: the first one sees the second start before it ends. Their output
// still arrives whole and in the order of the files, although the second one ends first.
TEST_F(MakeLibraryTest, RunsCommandsAtOnceAndKeepsTheirOutputInOrder) {
#ifdef _WIN32
  GTEST_SKIP() << "the two commands wait for each other in sh; wine's cmd has no loop to wait with";
#endif
  MarkSources();
  std::ofstream(folder_ + "/Debug/a.rel") << "object";
  std::ofstream(folder_ + "/Debug/b.rel") << "object";
  const std::string marker = folder_ + "/b.started";
  struct Case {
    int32_t jobs;
    // With 2 jobs, a waits up to 10 seconds for b to create the marker; with 1 job it gives up
    // after half a second, since b starts only after a ends.
    int tries;  // a waits this many tenths of a second for b at most
    std::vector<std::string> outputs;
  };
  const Case kCases[] = {
      {2, 100, {"A together\n", "B\n"}},
      {1, 5, {"A alone\n", "B\n"}},
  };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.jobs);
    // Without the marker from the last round, a would wrongly report that b ran beside it.
    std::filesystem::remove(marker);
    // A new command each round: the log says the objects are up to date otherwise.
    fake_.commands[".\\a.c"] =
        "sh -c \"i=0; while [ ! -e '" + marker + "' ] && [ $i -lt " + std::to_string(c.tries) +
        " ]; do sleep 0.1; i=$((i+1)); done; [ -e '" + marker +
        "' ] && echo A together || echo A alone; : " + std::to_string(round) + "\"";
    fake_.commands["b.c"] = "sh -c \"echo > '" + marker + "'; echo B; : " + std::to_string(round) + "\"";
    ++round;
    fake_.outputs.clear();
    SetOptions(c.jobs, 0);
    EXPECT_EQ(Build("Debug", 0), 1);
    EXPECT_EQ(fake_.outputs, c.outputs);
  }
}

TEST_F(MakeLibraryTest, AToolThatRunsTooLongIsStoppedAsAFailedStep) {
  MarkSources();
  Touch("a.c", 2500);
  std::ofstream(folder_ + "/Debug/a.rel") << "object";
  fake_.commands[".\\a.c"] = kRunsLong;
  // A one-second timeout against a thirty-second tool.
  SetOptions(1, 1);
  EXPECT_EQ(Build("Debug", 0), 1);
  ASSERT_FALSE(fake_.outputs.empty());
  // The stopped tool is reported as a failed step, and its object is removed like any failed
  // step's.
  EXPECT_EQ(fake_.outputs[0], std::string("error: ") + kRunsLongName + " ran too long and was stopped\n");
  EXPECT_FALSE(Exists("Debug/a.rel"));
  SetOptions(0, 0);
}

TEST_F(MakeLibraryTest, ACancelledBuildStopsItsToolsAndRemovesWhatTheyWrote) {
  MarkSources();
  Touch("a.c", 2500);
  fake_.commands[".\\a.c"] = kWritesThenRunsLong;
  std::filesystem::current_path(folder_);
  SetOptions(1, 0);
  auto cancel = reinterpret_cast<void (*)()>(os::FindSymbol(library_, "OrmMakeCancel"));
  ASSERT_NE(cancel, nullptr);
  // Cancels only after the tool has written a non-empty object, so the test shows that the library
  // removes what its tool wrote.
  std::thread canceller([&] {
    while (!Exists("Debug/a.rel") || Read("Debug/a.rel").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    cancel();
  });
  // Build blocks until the cancel takes effect; join before checking so the thread is done.
  EXPECT_EQ(Build("Debug", 1), 0);  // unfinished: no result to report
  canceller.join();
  EXPECT_FALSE(Exists("Debug/a.rel"));
  // Neither b.c nor the root was asked for.
  EXPECT_EQ(fake_.requests, std::vector<std::string>{".\\a.c:1"});
  SetOptions(0, 0);
}

TEST_F(MakeLibraryTest, UnknownConfigurationDoesNotBuild) {
  // Neither an unknown name nor a null configuration reaches the plug-in.
  EXPECT_EQ(Build("Release", 0), 0);
  EXPECT_EQ(Build(nullptr, 0), 0);
  EXPECT_TRUE(fake_.requests.empty());
}

TEST_F(MakeLibraryTest, CompileFileRunsTheFilesCommand) {
  auto compile = SlotAs<MakeCompileFileFn>(make_table_, kMakeCompileFile);
  XmlNode* a = root_->FindChild("Files")->first_child();
  // FileCommand is still asked for, giving the first of the two requests, but the empty text is
  // not run and 0 is returned.
  EXPECT_EQ(compile("Debug", a), 0);  // no command for it yet
  fake_.commands[".\\a.c"] = Succeeds();
  EXPECT_EQ(compile("Debug", a), 1);
  EXPECT_EQ(fake_.requests, (std::vector<std::string>{".\\a.c:1", ".\\a.c:1"}));
  auto forward = SlotAs<MakeForwardFn>(make_table_, kMakeForwardTarget);
  EXPECT_EQ(forward(1, 2, 3, 4), 0);
}

}  // namespace
