// The host's make library: walks the project's files, decides which objects are out of date,
// asks the plug-in for each element's command (MakeTable slot 12), runs it, and hands the
// output back (slot 13). It knows the project only through the tree and the plug-in's
// answers; it never looks at the plug-in's own data.
//
// Commands run up to a number at once on threads of their own; the plug-in is only ever
// called from the thread that called into this library, one request at a time.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/make/command_log.h"
#include "host/make/job_runner.h"

#include "host/app/project_paths.h"
#include "os/file_system.h"
#include "os/paths.h"
#include "os/process.h"
#include "abi/export.h"
#include "abi/interface.h"
#include "abi/xml_node.h"

#define ORM_EXPORT extern "C" PRAVEX_EXPORT

namespace {

using make::CommandLog;
using make::Job;
using make::JobRunner;

struct MakeState {
  int jobs = 0;                   // commands at once; 0: one per core
  double timeout_seconds = 0;     // per command; 0: no limit
  std::atomic<bool> cancelled{false};
  void** make_table = nullptr;    // the plug-in's MakeTable (callbacks in slots 12, 13)
  void** plugin_table = nullptr;  // the plug-in's PluginTable (LookupFile in slot 20)
  std::string project_folder;     // Windows form, with its trailing "\"
  XmlNode* root = nullptr;
  ToolOutputFn observer = nullptr;  // the host's view of raw tool output
  void (*planner)(int32_t) = nullptr;  // told how many sources a build will compile
};

MakeState& State() {
  static MakeState state;
  return state;
}

std::string TextOf(const ThreeWordText& text) {
  if (text.text == nullptr) return "";
  return std::string(text.text, text.length);
}

std::string ResolveProjectPath(const std::string& path) {
  return host::ResolveStoredPath(State().project_folder, path);
}

int64_t TimeOf(const std::string& path) { return os::RealFileSystem().LastWriteTime(path); }

std::string Attribute(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "";
}

const XmlNode* FindConfiguration(const char* name) {
  if (State().root == nullptr || name == nullptr) return nullptr;
  const XmlNode* configurations = State().root->FindChild("Configurations");
  if (configurations == nullptr) return nullptr;
  for (const XmlNode* child = configurations->first_child(); child; child = child->next_sibling()) {
    const char* child_name = child->GetAttribute("Name");
    if (child_name != nullptr && std::string(child_name) == name) return child;
  }
  return nullptr;
}

// Where the linker's result lands: the folder and name of SDCC_Output OutName (after its
// "0," prefix) with the extension the output type and format give.
std::string OutputPath(const XmlNode* configuration) {
  const XmlNode* output = configuration->FindChild("SDCC_Output");
  std::string out_name = Attribute(output, "OutName");
  if (out_name.size() < 2) return "";
  out_name = out_name.substr(2);
  size_t slash = os::LastSeparator(out_name);
  std::string folder = slash == std::string::npos ? "" : out_name.substr(0, slash);
  std::string name = slash == std::string::npos ? out_name : out_name.substr(slash + 1);
  int32_t type = 0, format = 0;
  if (output != nullptr) {
    output->GetAttributeInt("OutType", &type);
    output->GetAttributeInt("OutFormat", &format);
  }
  name += type != 0 ? ".lib" : format == 2 ? ".s19" : ".hex";
  std::string resolved = ResolveProjectPath(folder);
  if (!resolved.empty() && resolved.back() != '\\') resolved += '\\';
  return resolved + name;
}

// The headers the plug-in knows for a source file (project-relative), as absolute paths.
std::vector<std::string> Headers(const std::string& source) {
  std::vector<std::string> headers;
  auto lookup = State().plugin_table
                    ? SlotAs<LookupFileFn>(State().plugin_table, kSlotLookupFile)
                    : nullptr;
  if (lookup == nullptr) return headers;
  // The lookup refuses a text that does not fit; leave ample room for long paths.
  std::vector<char> buffer(8192);
  for (int32_t first = 1; lookup(source.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()), first);
       first = 0) {
    buffer.back() = '\0';
    std::string header = buffer.data();
    if (header.empty()) continue;
    headers.push_back(header.find(':') != std::string::npos
                          ? header
                          : os::ResolvePath(State().project_folder, header));
  }
  return headers;
}

// An input written in the same instant as the output may have been written after the tool
// read it, so equal times count as out of date.
bool ObjectOutOfDate(const std::string& object, const std::string& source) {
  int64_t object_time = TimeOf(object);
  if (object_time < 0) return true;
  if (TimeOf(source) >= object_time) return true;
  for (const std::string& header : Headers(source)) {
    int64_t header_time = TimeOf(header);
    // A header that is gone may have been renamed; compiling again finds out.
    if (header_time < 0 || header_time >= object_time) return true;
  }
  return false;
}

// Passes a tool's output on in whole lines, each call ending at a line end. An observer sees
// the block as the tool wrote it just before the plug-in translates it, and a null text once
// the plug-in is done with it.
void HandOutput(std::string output) {
  auto tool_output = SlotAs<ToolOutputFn>(State().make_table, kMakeToolOutput);
  if (output.empty() || tool_output == nullptr) return;
  if (output.back() != '\n') output += '\n';
  ToolOutputFn observer = State().observer;
  if (observer) observer(output.data(), static_cast<int32_t>(output.size()));
  tool_output(output.data(), static_cast<int32_t>(output.size()));
  if (observer) observer(nullptr, 0);
}

int JobCount() {
  if (State().jobs > 0) return State().jobs;
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// The command the plug-in would hand out for the element, without its side effects.
std::string QueryCommand(XmlNode* element) {
  auto file_command = SlotAs<FileCommandFn>(State().make_table, kMakeFileCommand);
  if (file_command == nullptr) return "";
  ThreeWordText* text = file_command(kCommandQueryWord1, kCommandQueryWord2, element, 1);
  return text ? TextOf(*text) : "";
}

// Asks the plug-in for the element's command; "" when it has none to run.
std::string RequestCommand(XmlNode* element, bool out_of_date) {
  auto file_command = SlotAs<FileCommandFn>(State().make_table, kMakeFileCommand);
  if (file_command == nullptr) return "";
  ThreeWordText* text = file_command(nullptr, nullptr, element, out_of_date ? 1 : 0);
  // The text is shared by all requests; copy it before anything can ask again.
  return text ? TextOf(*text) : "";
}

// A build's bookkeeping of finished commands: their output goes to the plug-in, a failure is
// made visible to its error count and leaves no output behind that a later build could take
// for a good one (also the linker's copy in the intermediate folder), a success is logged.
struct Finisher {
  CommandLog* log;
  std::vector<std::string> also_remove;  // with a failed link

  void operator()(Job& job) {
    std::string output = job.result.output;
    if (!job.failure.empty()) {
      if (!output.empty() && output.back() != '\n') output += '\n';
      output += job.failure + "\n";
    }
    HandOutput(output);
    if (job.target.empty()) return;
    if (job.failed) {
      log->Forget(job.target);
      os::RealFileSystem().Delete(job.target);
      for (const std::string& path : also_remove) os::RealFileSystem().Delete(path);
    } else {
      log->Record(job.target, job.command);
    }
  }
};

std::unique_ptr<Job> MakeJob(const std::string& command, const std::string& target,
                             bool check_target) {
  auto job = std::make_unique<Job>();
  job->command = command;
  // The plug-in sets the folder a command expects before it hands the command out.
  job->folder = os::RealFileSystem().CurrentFolder();
  job->target = target;
  job->check_target = check_target && !target.empty();
  return job;
}

std::string IntermediateFolder(const XmlNode* configuration) {
  std::string folder =
      ResolveProjectPath(Attribute(configuration->FindChild("SDCC_List"), "Path"));
  while (!folder.empty() && os::LastSeparator(folder) == folder.size() - 1) folder.pop_back();
  return folder;
}

bool Stopped(JobRunner& runner) { return State().cancelled.load() || runner.AnyFailed(); }

struct BuildWalk {
  std::string intermediate_folder;
  bool rebuild_all = false;
  bool any_rebuilt = false;
  CommandLog* log = nullptr;
  JobRunner* runner = nullptr;
  std::vector<std::string> objects;
  std::vector<std::string> libraries;  // library files of the project, linked in as they are

  // False when the walk stopped early: after a failure no new work starts.
  bool Walk(XmlNode* parent) {
    for (XmlNode* child = parent->first_child(); child; child = child->next_sibling()) {
      if (child->NameIs("File")) {
        if (!VisitFile(child)) return false;
      } else if (child->NameIs("Filter")) {
        if (!Walk(child)) return false;
      }
    }
    return true;
  }

  // Decided for every file before the first command starts, so that the host can tell how
  // many sources this build compiles; what one compile writes changes no other file's state.
  std::map<const XmlNode*, bool> out_of_date;
  int planned_sources = 0;

  void Plan(XmlNode* parent) {
    for (XmlNode* child = parent->first_child(); child; child = child->next_sibling()) {
      if (child->NameIs("Filter")) Plan(child);
      if (!child->NameIs("File")) continue;
      std::string relative = Attribute(child, "RelativePath");
      std::string output = Attribute(child, "Output");
      int32_t type = 0;
      child->GetAttributeInt("FileType", &type);
      bool stale = rebuild_all;
      // The plug-in assembles a file while it answers, so an assembler file has no command
      // to compare; whether it takes part in the build the tree says.
      std::string command = type == 2 ? "" : QueryCommand(child);
      if (!relative.empty() && !output.empty() && !stale) {
        std::string object = intermediate_folder + "\\" + output;
        stale = ObjectOutOfDate(object, ResolveProjectPath(relative)) ||
                (!command.empty() && command != log->CommandOf(object));
      }
      out_of_date[child] = stale;
      bool built = type == 2 ? InBuild(child) : (type == 1 || type == 3) && !command.empty();
      if (built && (stale || RebuildMarked(child))) ++planned_sources;
    }
  }

  // The first IncBld other than 2 (as the enclosing level) on the file or a group above it.
  static bool InBuild(const XmlNode* file) {
    for (const XmlNode* node = file; node != nullptr; node = node->parent()) {
      const XmlNode* settings = node->FindChild("SDCC_FileCfg");
      int32_t include = 2;
      if (settings != nullptr) settings->GetAttributeInt("IncBld", &include);
      if (include != 2) return include != 0;
    }
    return true;
  }

  // The plug-in compiles a file whose own mark, or that of a group right above it, is set.
  static bool RebuildMarked(const XmlNode* file) {
    for (const XmlNode* node = file; node != nullptr; node = node->parent()) {
      if (node != file && !node->NameIs("Filter")) break;
      int32_t mark = 0;
      node->GetAttributeInt("Rebuild", &mark);
      if (mark != 0) return true;
    }
    return false;
  }

  bool VisitFile(XmlNode* file) {
    std::string relative = Attribute(file, "RelativePath");
    std::string output = Attribute(file, "Output");
    int32_t type = 0;
    file->GetAttributeInt("FileType", &type);
    if (type == 10 && !relative.empty()) libraries.push_back(ResolveProjectPath(relative));
    bool out_of_date = rebuild_all;
    std::string object;
    if (!relative.empty() && !output.empty()) {
      object = intermediate_folder + "\\" + output;
      out_of_date = out_of_date || this->out_of_date[file];
    }
    // The plug-in assembles a file itself while it answers; what ran before is shown first.
    if (type == 2 && out_of_date) runner->WaitAll();
    // The plug-in may scan the file while it answers: that takes the free place.
    runner->WaitForSlot();
    if (Stopped(*runner)) return false;
    std::string command = RequestCommand(file, out_of_date);
    if (!object.empty()) objects.push_back(object);
    if (command.empty()) return true;
    any_rebuilt = true;
    // Only a C or C++ compile is known to write the object named after it.
    bool compile = type == 1 || type == 3;
    runner->Start(MakeJob(command, compile ? object : std::string(), true));
    return true;
  }
};

void OpenProject(MakeProjectInfo* info) {
  if (info == nullptr) return;
  std::string folder = TextOf(info->project_folder);
  if (!folder.empty()) State().project_folder = folder;
  if (info->root != nullptr) State().root = info->root;
}

bool LinkOutOfDate(const BuildWalk& walk, const std::string& output_path) {
  if (walk.any_rebuilt || walk.rebuild_all) return true;
  int64_t output_time = TimeOf(output_path);
  if (output_time < 0) return true;
  for (const std::string& object : walk.objects) {
    if (TimeOf(object) >= output_time) return true;
  }
  // A rebuilt library changes the program as much as a rebuilt object; one that is gone
  // is left for the linker to report.
  for (const std::string& library : walk.libraries) {
    int64_t library_time = TimeOf(library);
    if (library_time < 0 || library_time >= output_time) return true;
  }
  std::string command = QueryCommand(State().root);
  return !command.empty() && command != walk.log->CommandOf(output_path);
}

// What the linker writes before the plug-in moves it to the output folder.
std::string LinkerCopy(const std::string& intermediate_folder, const std::string& output_path) {
  size_t slash = os::LastSeparator(output_path);
  return intermediate_folder + "\\" +
         (slash == std::string::npos ? output_path : output_path.substr(slash + 1));
}

int32_t Build(const char* configuration_name, int32_t rebuild_all) {
  const XmlNode* configuration = FindConfiguration(configuration_name);
  XmlNode* files = State().root ? State().root->FindChild("Files") : nullptr;
  if (configuration == nullptr || files == nullptr) return 0;

  CommandLog log;
  BuildWalk walk;
  walk.rebuild_all = rebuild_all != 0;
  walk.intermediate_folder = IntermediateFolder(configuration);
  log.Load(walk.intermediate_folder);
  walk.log = &log;
  Finisher finisher{&log, {}};
  JobRunner runner(JobCount(), State().timeout_seconds, [&finisher](Job& job) { finisher(job); });
  walk.runner = &runner;
  walk.Plan(files);
  if (State().planner != nullptr) State().planner(walk.planned_sources);
  walk.Walk(files);
  runner.WaitAll();
  if (State().cancelled.load()) {
    log.Save();
    return 0;
  }

  // After a failure the plug-in, which counted the error, refuses the link itself.
  const std::string output_path = OutputPath(configuration);
  bool link = runner.AnyFailed() || LinkOutOfDate(walk, output_path);
  std::string command = RequestCommand(State().root, link);
  if (!command.empty()) {
    finisher.also_remove = {LinkerCopy(walk.intermediate_folder, output_path)};
    // A linker that fails without a word must not leave the last program looking new.
    os::RealFileSystem().Delete(output_path);
    os::RealFileSystem().Delete(finisher.also_remove.front());
    // Logged under the output's name; whether the linker's file is there the plug-in checks,
    // which knows where it lands.
    runner.Start(MakeJob(command, output_path, false));
    runner.WaitAll();
  }
  log.Save();
  return State().cancelled.load() ? 0 : 1;
}

int32_t CompileFile(const char* configuration_name, XmlNode* file) {
  if (file == nullptr) return 0;
  const XmlNode* configuration = FindConfiguration(configuration_name);
  CommandLog log;
  std::string target;
  if (configuration != nullptr) {
    std::string folder = IntermediateFolder(configuration);
    log.Load(folder);
    std::string output = Attribute(file, "Output");
    int32_t type = 0;
    file->GetAttributeInt("FileType", &type);
    if (!output.empty() && (type == 1 || type == 3)) target = folder + "\\" + output;
  }
  std::string command = RequestCommand(file, true);
  if (command.empty()) return 0;
  Finisher finisher{&log, {}};
  {
    JobRunner runner(1, State().timeout_seconds, [&finisher](Job& job) { finisher(job); });
    runner.Start(MakeJob(command, target, true));
  }
  log.Save();
  return 1;
}

intptr_t ForwardTarget(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
intptr_t Unused(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }

}  // namespace

ORM_EXPORT void OrmMakeEntry(void** make_table) {
  if (make_table == nullptr) return;
  State().make_table = make_table;
  make_table[5] = reinterpret_cast<void*>(&Unused);
  make_table[kMakeOpenProject] = reinterpret_cast<void*>(&OpenProject);
  make_table[7] = reinterpret_cast<void*>(&Unused);
  make_table[kMakeCompileFile] = reinterpret_cast<void*>(&CompileFile);
  make_table[kMakeBuild] = reinterpret_cast<void*>(&Build);
  make_table[kMakeForwardTarget] = reinterpret_cast<void*>(&ForwardTarget);
}

// The real host gives its make library the plug-in's table at start-up; the make library
// needs it for the dependency lookups.
ORM_EXPORT void OrmMakeSetHostTable(void** plugin_table) { State().plugin_table = plugin_table; }

// How many commands run at once (0: one per core) and how long one may run (0: no limit),
// for the runs to come; a cancel of an earlier run is forgotten.
ORM_EXPORT void OrmMakeSetOptions(int32_t jobs, int32_t timeout_seconds) {
  State().cancelled.store(false);
  os::ResetCancel();
  State().jobs = jobs > 0 ? jobs : 0;
  State().timeout_seconds = timeout_seconds > 0 ? timeout_seconds : 0;
}

// Stops the running commands with everything they started, removes what they were writing,
// and ends the build unfinished; nothing starts until OrmMakeSetOptions is called again.
// Safe to call from a signal handler.
ORM_EXPORT void OrmMakeCancel() {
  State().cancelled.store(true);
  os::CancelProcesses();
}

// The table the plug-in filled, for a host that asks the plug-in for an element's command
// the way the make library does (the command host's compile database).
ORM_EXPORT void** OrmMakeTable() { return State().make_table; }

// For a host that shows tool messages in the tool's own words beside the plug-in's counting.
ORM_EXPORT void OrmMakeObserveOutput(ToolOutputFn observer) { State().observer = observer; }

// For a host that counts the sources a build compiles: called once a build, before the first.
ORM_EXPORT void OrmMakeObservePlan(void (*planner)(int32_t sources)) { State().planner = planner; }
