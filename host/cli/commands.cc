#include "host/cli/commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "host/app/device_database.h"
#include "host/app/host_session.h"
#include "host/app/host_slots.h"
#include "host/app/project_file.h"
#include "host/app/project_host_data.h"
#include "host/app/project_lock.h"
#include "host/cli/build_control.h"
#include "host/app/project_paths.h"
#include "host/cli/compile_database.h"
#include "host/cli/memory_usage.h"
#include "host/cli/setting_keys.h"
#include "host/cli/simulator.h"
#include "host/cli/terminal_output.h"
#include "os/encoding.h"
#include "os/file_system.h"
#include "os/paths.h"
#include "os/process.h"
#include "os/profile.h"
#include "abi/xml_node.h"

namespace cli {
namespace {

// Shared with the plug-in's sheet: the actions going in, the outcome coming back.
constexpr char kSheetScriptVariable[] = "PRAVEX_SHEET_ACTIONS";
constexpr char kSheetOutcomeVariable[] = "PRAVEX_SHEET_OUTCOME";

// A project file named on the command line, with the forms the host needs. Paths are made
// absolute at once: starting the plug-in changes the current folder.
struct ProjectPath {
  std::string windows;  // "Z:\home\me\p\demo.prj", what the plug-in is given
  std::string posix;
  std::string folder;   // Windows form, no trailing "\", linked folders resolved
  std::unique_ptr<XmlNode> loaded;  // the tree as it was read
  // Held from before the project is read until the verb ends, so that a change is never
  // made to a project another pravex is changing.
  std::unique_ptr<host::ProjectLock> lock;
};

// A path typed by the user: POSIX, or Windows form with a drive letter.
std::string AbsoluteWindowsPath(const std::string& path) {
  if (path.empty()) throw CommandError("an empty path was given");
  return os::ResolvePath(os::RealFileSystem().CurrentFolder(), path);
}

ProjectPath NameProject(const std::string& path) {
  ProjectPath project;
  project.windows = AbsoluteWindowsPath(path);
  project.posix = os::ToPosixPath(project.windows);
  std::string canonical = os::RealFileSystem().Canonical(project.windows);
  project.folder = canonical.substr(0, os::LastSeparator(canonical));
  return project;
}

void LockProject(ProjectPath* project) {
  project->lock = std::make_unique<host::ProjectLock>();
  std::string error;
  bool locked = project->lock->Acquire(project->posix, &error, [&] {
    std::fprintf(stderr, "pravex: waiting for another pravex working on %s\n",
                 os::GbkToTerminal(project->windows).c_str());
  });
  if (locked) return;
  // Without its folder there is nothing to lock; reading or writing the project says why.
  std::string folder = os::ToPosixPath(project->windows.substr(0, os::LastSeparator(project->windows) + 1));
  if (::access(folder.c_str(), F_OK) == 0) throw CommandError(error);
  project->lock.reset();
}

std::string BaseName(const std::string& windows_path) {
  std::string name = windows_path.substr(os::LastSeparator(windows_path) + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Verbs that may save the project lock it before they read it.
std::unique_ptr<XmlNode> Load(ProjectPath* project, bool lock = true) {
  if (lock) LockProject(project);
  std::string error;
  std::unique_ptr<XmlNode> root = host::LoadProjectFile(project->posix, &error);
  if (!root) throw CommandError(os::Utf8ToGbk(error));
  project->loaded.reset(root->Clone());
  return root;
}

// Writes the tree back only when it changed, so a verb that changed nothing leaves the file
// exactly as it was, even one laid out by hand or by another program.
void SaveIfChanged(const ProjectPath& project, const XmlNode& root) {
  if (project.loaded && host::SameTree(root, *project.loaded)) return;
  std::string error;
  if (!host::WriteFileAtomically(project.posix, host::SerializeProject(root), &error)) {
    throw CommandError(os::Utf8ToGbk(error));
  }
}

std::vector<XmlNode*> Configurations(XmlNode* root) {
  std::vector<XmlNode*> result;
  XmlNode* configurations = root->FindChild("Configurations");
  if (configurations == nullptr) return result;
  for (XmlNode* child = configurations->first_child(); child; child = child->next_sibling()) {
    if (child->GetAttribute("Name") != nullptr) result.push_back(child);
  }
  return result;
}

XmlNode* ConfigurationNamed(XmlNode* root, const std::string& name) {
  for (XmlNode* configuration : Configurations(root)) {
    if (name == configuration->GetAttribute("Name")) return configuration;
  }
  return nullptr;
}

// The configuration to work with: the one named, else the first.
std::string ChooseConfiguration(XmlNode* root, const std::string& wanted) {
  std::vector<XmlNode*> configurations = Configurations(root);
  if (wanted.empty()) {
    if (configurations.empty()) throw CommandError("the project has no configuration");
    return configurations.front()->GetAttribute("Name");
  }
  for (XmlNode* configuration : configurations) {
    if (wanted == configuration->GetAttribute("Name")) return wanted;
  }
  throw CommandError("unknown configuration " + wanted);
}

void Start(host::HostSession* session, const ProjectPath& project) {
  std::string error;
  if (!session->Start(host::FindHostFolder(), project.posix, &error)) {
    throw CommandError(os::Utf8ToGbk(error));
  }
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

bool IsFile(const std::string& posix) {
  struct stat info;
  return ::stat(posix.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& posix) {
  struct stat info;
  return ::stat(posix.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The tool folders the host's preferences offer the plug-in (POSIX form), as it reads them.
std::vector<std::string> ToolFolders(const std::string& host_folder) {
  std::string windows_host = os::ToWindowsPath(host_folder);
  std::string preferences = windows_host + "\\opt\\Preference.ini";
  std::string chains = os::GetProfileString(preferences, "ToolChain", "ToolChains", "");
  std::vector<std::string> folders;
  for (const std::string& record : Split(chains, '*')) {
    std::vector<std::string> fields = Split(record, '|');
    if (fields.size() < 5 || fields[0] != "SDCC") continue;
    for (const std::string& folder : Split(fields[4], '?')) {
      if (!folder.empty()) folders.push_back(os::ToPosixPath(os::ResolvePath(windows_host, folder)));
    }
  }
  return folders;
}

// The plug-in's own message for a missing tool chain is a message box that names no folder;
// a command run wants one line that says where it looked and what to change.
void RequireToolChain() {
  std::string host_folder = host::FindHostFolder();
  if (host_folder.empty()) return;  // starting the plug-in reports that
  std::vector<std::string> folders = ToolFolders(host_folder);
  std::string looked;
  for (const std::string& folder : folders) {
    if (IsFile(folder + "/sdcc") && (IsFile(folder + "/sdas8051") || IsFile(folder + "/asx8051"))) {
      return;
    }
    looked += (looked.empty() ? "" : ", ") + folder;
  }
  throw CommandError(os::Utf8ToGbk(
      "no SDCC tool chain (sdcc and sdas8051) in " +
      (looked.empty() ? std::string("any folder") : looked) +
      ": install the sdcc package, or set ToolChains in " + host_folder +
      "/opt/Preference.ini to SDCC||||<bin folder of another SDCC>|"));
}

TerminalOptions TerminalOptionsFor(const ProjectOptions& options, const ProjectPath& project,
                                   const std::string& current_folder) {
  TerminalOptions terminal;
  terminal.ide_output = options.ide_output;
  terminal.colour = WantColour(options.no_color);
  terminal.project_folder = os::ToPosixPath(project.folder);
  terminal.current_folder = current_folder;
  return terminal;
}

// The folder the user is in, before the plug-in moves the process elsewhere.
std::string UserFolder() { return os::ToPosixPath(os::RealFileSystem().CurrentFolder()); }

// Starts the plug-in on a loaded project with the chosen configuration active.
void Open(host::HostSession* session, const ProjectPath& project, XmlNode* root,
          const std::string& configuration) {
  session->UseProject(root, configuration);
  Start(session, project);
  session->SelectConfiguration(root, configuration);
}

// Linked folders are resolved on both sides first, so that one file reached through a link
// and directly is named once.
std::string RelativePathOf(const ProjectPath& project, const std::string& file) {
  std::optional<std::string> relative = host::RelativeToFolder(
      project.folder, os::RealFileSystem().Canonical(AbsoluteWindowsPath(file)));
  if (!relative) throw CommandError(file + " cannot be named relative to the project folder");
  return *relative;
}

XmlNode* FindFile(XmlNode* parent, const std::string& relative_path) {
  for (XmlNode* child = parent->first_child(); child; child = child->next_sibling()) {
    if (child->NameIs("File")) {
      const char* path = child->GetAttribute("RelativePath");
      if (path != nullptr && relative_path == path) return child;
    } else if (child->NameIs("Filter")) {
      if (XmlNode* found = FindFile(child, relative_path)) return found;
    }
  }
  return nullptr;
}

// The first Filter named name, groups searched in document order, inner groups included.
XmlNode* FindGroup(XmlNode* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  for (XmlNode* child = parent->first_child(); child; child = child->next_sibling()) {
    if (!child->NameIs("Filter")) continue;
    const char* group = child->GetAttribute("Name");
    if (group != nullptr && name == group) return child;
    if (XmlNode* found = FindGroup(child, name)) return found;
  }
  return nullptr;
}

XmlNode* FindProjectFile(const ProjectPath& project, XmlNode* root, const std::string& file) {
  std::string relative = RelativePathOf(project, file);
  XmlNode* files = root->FindChild("Files");
  XmlNode* found = files ? FindFile(files, relative) : nullptr;
  if (found == nullptr) throw CommandError(file + " is not part of the project");
  return found;
}

// The plug-in forgets what it learnt about headers when it unloads; it reads it back from
// the File elements' dependency children, which the host keeps.
void StoreDependencies(host::HostSession* session, const ProjectPath& project, XmlNode* parent) {
  for (XmlNode* child = parent->first_child(); child; child = child->next_sibling()) {
    if (child->NameIs("Filter")) {
      StoreDependencies(session, project, child);
      continue;
    }
    const char* relative = child->GetAttribute("RelativePath");
    int32_t type = 0;
    child->GetAttributeInt("FileType", &type);
    if (!child->NameIs("File") || relative == nullptr || (type != 1 && type != 2 && type != 3)) {
      continue;
    }
    std::vector<std::string> headers =
        session->Dependencies(host::ResolveStoredPath(project.folder + "\\", relative));
    std::vector<std::string> stored;
    for (XmlNode* item = child->first_child(); item; item = item->next_sibling()) {
      if (const char* path = item->GetAttribute("RelativePath")) stored.push_back(path);
    }
    if (stored == headers) continue;
    for (XmlNode* item = child->first_child(); item;) {
      XmlNode* next = item->next_sibling();
      if (item->GetAttribute("RelativePath") != nullptr) {
        child->RemoveChild(item);
        delete item;
      }
      item = next;
    }
    for (const std::string& header : headers) {
      XmlNode* dependency = new XmlNode("Dependency");
      dependency->SetAttribute("RelativePath", header.c_str());
      child->AppendChild(dependency);
    }
  }
}

// The error count of the plug-in's last "Create x.rel - N error(s), M warning(s)" line.
int ReportedErrors(const std::string& output) {
  size_t at = output.rfind(" error(s)");
  if (at == std::string::npos) return 0;
  size_t digits = at;
  while (digits > 0 && output[digits - 1] >= '0' && output[digits - 1] <= '9') --digits;
  if (digits == at || digits < 2 || output.compare(digits - 2, 2, "- ") != 0) return 0;
  return std::atoi(output.substr(digits, at - digits).c_str());
}

void Print(const std::string& gbk) {
  std::string text = os::GbkToTerminal(gbk);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintTree(const XmlNode& node, int depth) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += node.NameText();
  for (XmlAttribute* attribute = node.FirstAttribute(); attribute;
       attribute = node.NextAttribute(attribute)) {
    line += " " + std::string(attribute->name.c_str()) + "=\"" + attribute->value.c_str() + "\"";
  }
  Print(line + "\n");
  for (const XmlNode* child = node.first_child(); child; child = child->next_sibling()) {
    PrintTree(*child, depth + 1);
  }
}

// A project loaded for a verb that runs the plug-in on one of its configurations.
struct LoadedProject {
  ProjectPath path;
  std::unique_ptr<XmlNode> root;
  std::string configuration;
};

LoadedProject LoadWithConfiguration(const ProjectOptions& options) {
  LoadedProject loaded;
  loaded.path = NameProject(options.project);
  loaded.root = Load(&loaded.path);
  loaded.configuration = ChooseConfiguration(loaded.root.get(), options.configuration);
  return loaded;
}

// After a build or a compile: the header lists the plug-in now knows go into the project, so
// the next run's up-to-date test sees them; then the project is saved if anything changed.
void Finish(host::HostSession* session, const LoadedProject& loaded) {
  std::fputs("\n", stdout);
  std::fflush(stdout);
  if (XmlNode* files = loaded.root->FindChild("Files")) {
    StoreDependencies(session, loaded.path, files);
  }
  SaveIfChanged(loaded.path, *loaded.root);
}

// The plug-in refuses to build a configuration that lacks one of the sections it reads, and
// says nothing about which; this names them: " (configuration Debug has no SDCC_User)".
std::string MissingSections(XmlNode* root, const std::string& name) {
  for (XmlNode* configuration : Configurations(root)) {
    if (name != configuration->GetAttribute("Name")) continue;
    std::string missing;
    for (const char* section : {"SDCC_Output", "SDCC_List", "SDCC_User", "SDCC_CParam",
                                "SDCC_AsmParam", "SDCC_Linker"}) {
      if (configuration->FindChild(section) == nullptr) {
        missing += std::string(missing.empty() ? "" : ", ") + section;
      }
    }
    if (!missing.empty()) return " (configuration " + name + " has no " + missing + ")";
    break;
  }
  return "";
}

// Refused when added rather than failing at every build: a tool's command line cannot carry
// a name with a double quote, and one with ";" breaks the link.
void CheckAddable(const std::string& file) {
  if (file.find_first_of("\";") != std::string::npos) {
    throw CommandError(file + ": a file name with \" or ; cannot be built; rename the file");
  }
  struct stat info;
  if (::stat(os::ToPosixPath(AbsoluteWindowsPath(file)).c_str(), &info) == 0 &&
      S_ISDIR(info.st_mode)) {
    throw CommandError(file + " is a folder; add the files in it");
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string DeviceLine(const std::string& vendor, const std::string& name, const std::string& iram,
                       const std::string& irom, const std::string& xram, const std::string& clock) {
  char line[256];
  std::snprintf(line, sizeof line, "%-18s %-14s %-8s %-12s %-10s %s\n", vendor.c_str(),
                name.c_str(), iram.c_str(), irom.c_str(), xram.c_str(), clock.c_str());
  return line;
}

}  // namespace

int New(const NewOptions& options) {
  ProjectPath project = NameProject(options.project);
  const std::string& named = options.project;
  if (named.back() == '/' || named.back() == '\\' || IsFolder(project.posix)) {
    throw CommandError(named + " is a folder; name the project file in it, e.g. " + named +
                       (named.back() == '/' || named.back() == '\\' ? "" : "/") + "firmware.prj");
  }
  std::string file_name = project.windows.substr(os::LastSeparator(project.windows) + 1);
  if (file_name.find('.') == std::string::npos || file_name.back() == '.') {
    throw CommandError(options.project + " has no extension; name it " + options.project +
                       (file_name.back() == '.' ? "prj" : ".prj"));
  }
  LockProject(&project);
  if (::access(project.posix.c_str(), F_OK) == 0) {
    throw CommandError(options.project + " exists already");
  }
  std::vector<std::string> names = options.configurations;
  if (names.empty()) names.push_back("Debug");
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (name.empty()) throw CommandError("a configuration needs a name");
    if (!seen.insert(name).second) throw CommandError("configuration " + name + " is given twice");
  }

  host::HostSession session;
  Start(&session, project);
  auto root = std::make_unique<XmlNode>("HalvardProject");
  root->SetAttribute("Name", BaseName(project.windows).c_str());
  XmlNode* configurations = new XmlNode("Configurations");
  root->AppendChild(configurations);
  for (const std::string& name : names) {
    XmlNode* configuration = new XmlNode("Configuration");
    configuration->SetAttribute("Name", name.c_str());
    configurations->AppendChild(configuration);
    session.NodeAdded(configuration);  // the plug-in gives it its settings sections
  }
  root->AppendChild(new XmlNode("Files"));
  session.SelectConfiguration(root.get(), names.front());

  std::string error;
  if (!host::WriteFileAtomically(project.posix, host::SerializeProject(*root), &error, false)) {
    throw CommandError(os::Utf8ToGbk(error));
  }
  std::string made;
  for (const std::string& name : names) made += (made.empty() ? "" : ", ") + name;
  Print("created " + options.project + " (configuration" + (names.size() > 1 ? "s " : " ") +
        made + ")\n");
  return 0;
}

int Add(const AddOptions& options) {
  ProjectPath project = NameProject(options.project);
  std::unique_ptr<XmlNode> root = Load(&project);
  std::vector<std::string> relative_paths;
  std::vector<bool> missing;  // known before the plug-in moves the current folder
  for (const std::string& file : options.files) {
    CheckAddable(file);
    missing.push_back(!IsFile(os::ToPosixPath(AbsoluteWindowsPath(file))));
    relative_paths.push_back(RelativePathOf(project, file));
  }

  host::HostSession session;
  std::vector<XmlNode*> configurations = Configurations(root.get());
  Start(&session, project);
  if (!configurations.empty()) {
    session.SelectConfiguration(root.get(), configurations.front()->GetAttribute("Name"));
  }

  XmlNode* files = root->FindChild("Files");
  if (files == nullptr) {
    files = new XmlNode("Files");
    root->AppendChild(files);
  }
  XmlNode* parent = files;
  if (!options.group.empty()) {
    parent = nullptr;
    for (XmlNode* child = files->first_child(); child && !parent; child = child->next_sibling()) {
      const char* name = child->GetAttribute("Name");
      if (child->NameIs("Filter") && name != nullptr && options.group == name) parent = child;
    }
    if (parent == nullptr) {
      parent = new XmlNode("Filter");
      parent->SetAttribute("Name", options.group.c_str());
      files->AppendChild(parent);
    }
  }
  for (size_t i = 0; i < relative_paths.size(); ++i) {
    if (FindFile(files, relative_paths[i]) != nullptr) {
      throw CommandError(options.files[i] + " is already part of the project");
    }
    XmlNode* file = new XmlNode("File");
    file->SetAttribute("RelativePath", relative_paths[i].c_str());
    parent->AppendChild(file);
    session.NodeAdded(file);  // the plug-in sets its FileType and object name
  }
  SaveIfChanged(project, *root);
  for (size_t i = 0; i < relative_paths.size(); ++i) {
    XmlNode* file = FindFile(files, relative_paths[i]);
    int32_t type = 0;
    if (file != nullptr) file->GetAttributeInt("FileType", &type);
    Print("added " + relative_paths[i] + "\n");
    const std::string& named = options.files[i];
    if (missing[i]) {
      std::fflush(stdout);
      std::fprintf(stderr, "pravex: warning: %s does not exist yet; the build needs it\n",
                   os::GbkToTerminal(named).c_str());
    } else if (type == 0 || type == 5) {
      std::fflush(stdout);
      std::fprintf(stderr,
                   "pravex: warning: %s is not a C, assembler, header or library file; the "
                   "build leaves it alone\n",
                   os::GbkToTerminal(named).c_str());
    }
  }
  return 0;
}

int Show(const ProjectOptions& options) {
  ProjectPath project = NameProject(options.project);
  std::unique_ptr<XmlNode> root = Load(&project, false);
  PrintTree(*root, 0);
  std::fflush(stdout);
  return 0;
}

namespace {

// The linker's memory file of the configuration's program: beside the program in the
// intermediate folder, or the first one there, as the plug-in looks for it.
std::string MemoryFileOf(const LoadedProject& loaded, const XmlNode& configuration) {
  const XmlNode* list = configuration.FindChild("SDCC_List");
  const XmlNode* output = configuration.FindChild("SDCC_Output");
  const char* path = list ? list->GetAttribute("Path") : nullptr;
  const char* out_name = output ? output->GetAttribute("OutName") : nullptr;
  if (path == nullptr || out_name == nullptr) return "";
  std::string folder = host::ResolveStoredPath(loaded.path.folder + "\\", path);
  while (!folder.empty() && os::LastSeparator(folder) == folder.size() - 1) folder.pop_back();
  std::string stem = out_name;
  const size_t slash = os::LastSeparator(stem);
  if (slash != std::string::npos) stem.erase(0, slash + 1);
  std::string beside = folder + "\\" + stem + ".mem";
  if (os::RealFileSystem().Exists(beside)) return beside;
  std::optional<std::string> first = os::RealFileSystem().FindFirst(folder + "\\*.mem");
  return first ? folder + "\\" + *first : "";
}

// After a link: how much of the part's code, internal and external RAM the program takes.
// The target page's regions say what the board has; without them the device database does.
void PrintMemoryUse(const LoadedProject& loaded) {
  XmlNode* configuration = nullptr;
  for (XmlNode* candidate : Configurations(loaded.root.get())) {
    if (loaded.configuration == candidate->GetAttribute("Name")) configuration = candidate;
  }
  if (configuration == nullptr) return;
  const XmlNode* output = configuration->FindChild("SDCC_Output");
  int32_t type = 0;
  if (output != nullptr) output->GetAttributeInt("OutType", &type);
  if (type != 0) return;
  std::string path = MemoryFileOf(loaded, *configuration);
  std::string text;
  if (path.empty() || !os::RealFileSystem().ReadFile(path, &text)) return;
  std::optional<MemoryUse> use = ParseMemoryFile(text);
  if (!use) return;

  MemoryLimits limits;
  host::ConfigurationDevice named = host::DeviceOf(configuration);
  if (named.name.empty()) named = {"Intel", "8052"};  // what the host starts the plug-in with
  host::DeviceDatabase database;
  std::string problem;
  if (database.Open(host::FindHostFolder(), &problem)) {
    if (std::optional<host::DeviceInfo> device = database.Find(named.vendor, named.name)) {
      auto length = [&](const char* part) {
        std::optional<std::pair<uint32_t, uint32_t>> range = host::MemoryRange(device->Memory(part));
        return range ? range->second : 0u;
      };
      limits = {length("IROM"), length("IRAM"), length("XRAM")};
    }
  }
  const char* code = configuration->GetAttribute("CodeSTR");
  const char* data = configuration->GetAttribute("DataSTR");
  if (uint32_t regions = code ? RegionsLength(code) : 0) limits.code = regions;
  if (uint32_t regions = data ? RegionsLength(data) : 0) limits.external_ram = regions;
  Print(FormatMemoryUse(*use, limits));
  std::fflush(stdout);
}

}  // namespace

int Build(const ProjectOptions& options) {
  std::string user_folder = UserFolder();
  LoadedProject loaded = LoadWithConfiguration(options);
  RequireToolChain();
  host::HostSession session;
  Open(&session, loaded.path, loaded.root.get(), loaded.configuration);
  BuildControl control(options.jobs, options.timeout_seconds);
  TerminalOutput terminal(&session,
                          TerminalOptionsFor(options, loaded.path, user_folder));
  bool built = session.Build(options.rebuild);
  // Half a build's marks and header lists must not reach the project.
  if (BuildControl::Interrupted()) throw CommandError("interrupted; the project file is unchanged");
  // The plug-in clears the rebuild marks whatever the outcome; keep that.
  Finish(&session, loaded);
  if (!built) {
    throw CommandError("build failed" + MissingSections(loaded.root.get(), loaded.configuration));
  }
  if (terminal.plugin_text().find(" created - 0 error(s)") != std::string::npos) {
    PrintMemoryUse(loaded);
  }
  return 0;
}

int Clean(const ProjectOptions& options) {
  LoadedProject loaded = LoadWithConfiguration(options);
  host::HostSession session;
  Open(&session, loaded.path, loaded.root.get(), loaded.configuration);
  session.Clean();
  SaveIfChanged(loaded.path, *loaded.root);
  Print("cleaned configuration " + loaded.configuration + " of " + options.project + "\n");
  std::fflush(stdout);
  return 0;
}

int Compile(const ProjectOptions& options) {
  std::string user_folder = UserFolder();
  LoadedProject loaded = LoadWithConfiguration(options);
  XmlNode* file = FindProjectFile(loaded.path, loaded.root.get(), options.file);
  int32_t type = 0;
  file->GetAttributeInt("FileType", &type);
  if (type != 1 && type != 2 && type != 3) {
    throw CommandError(options.file + (type == 4 ? " is a header" : " is not a C or assembler source") +
                       ", which is not compiled on its own; compile a source file instead, or "
                       "build the project");
  }
  RequireToolChain();
  host::HostSession session;
  Open(&session, loaded.path, loaded.root.get(), loaded.configuration);
  BuildControl control(0, options.timeout_seconds);
  TerminalOptions terminal_options =
      TerminalOptionsFor(options, loaded.path, user_folder);
  terminal_options.sources = 1;
  TerminalOutput terminal(&session, terminal_options);
  bool compiled = session.CompileFile(file);
  if (BuildControl::Interrupted()) throw CommandError("interrupted; the project file is unchanged");
  Finish(&session, loaded);
  // The plug-in's result says only whether the file had a command to run; how the compile
  // went is in the count line it prints.
  if (!compiled || ReportedErrors(terminal.plugin_text()) > 0) {
    throw CommandError("compile failed" + MissingSections(loaded.root.get(), loaded.configuration));
  }
  return 0;
}

namespace {

// The element whose sheet --file or --group names; the project element without either.
XmlNode* SettingsNode(const ProjectOptions& options, const LoadedProject& loaded) {
  if (!options.group.empty()) {
    XmlNode* node = FindGroup(loaded.root->FindChild("Files"), options.group);
    if (node == nullptr) throw CommandError("the project has no file group " + options.group);
    return node;
  }
  if (!options.file.empty()) return FindProjectFile(loaded.path, loaded.root.get(), options.file);
  return loaded.root.get();
}

// Works the sheet of node with the actions; the outcome the sheet left: "saved" or "unsaved".
std::string WorkSheet(const LoadedProject& loaded, XmlNode* node,
                      const std::vector<SheetAction>& actions) {
  // The plug-in's sheet reads the actions from the environment it shares with this
  // process, and leaves its outcome there.
  std::string script = EncodeSheetActions(actions, os::RealFileSystem().CurrentFolder());
  ::setenv(kSheetScriptVariable, script.c_str(), 1);
  ::unsetenv(kSheetOutcomeVariable);
  host::HostSession session;
  Open(&session, loaded.path, loaded.root.get(), loaded.configuration);
  session.ShowSettings(node);
  std::fflush(stdout);
  const char* outcome_text = std::getenv(kSheetOutcomeVariable);
  std::string outcome = outcome_text ? outcome_text : "";
  ::unsetenv(kSheetScriptVariable);
  ::unsetenv(kSheetOutcomeVariable);
  if (outcome.rfind("error\t", 0) == 0) throw CommandError(outcome.substr(6));
  if (outcome.empty()) throw CommandError("the settings sheet did not open");
  if (outcome == "saved") SaveIfChanged(loaded.path, *loaded.root);
  return outcome;
}

}  // namespace

int Settings(const ProjectOptions& options) {
  LoadedProject loaded = LoadWithConfiguration(options);
  XmlNode* node = SettingsNode(options, loaded);
  if (options.actions.empty()) {
    host::HostSession session;
    Open(&session, loaded.path, loaded.root.get(), loaded.configuration);
    session.ShowSettings(node);
    std::fflush(stdout);
    SaveIfChanged(loaded.path, *loaded.root);
    return 0;
  }
  WorkSheet(loaded, node, options.actions);
  return 0;
}

int Devices(const DevicesOptions& options) {
  host::DeviceDatabase database;
  std::string problem;
  if (!database.Open(host::FindHostFolder(), &problem)) {
    throw CommandError(os::GbkToTerminal(problem));
  }
  std::string wanted = Lower(os::Utf8ToGbk(options.text));
  bool any = false;
  for (const host::DeviceInfo& device : database.All()) {
    if (!wanted.empty() && Lower(device.vendor).find(wanted) == std::string::npos &&
        Lower(device.name).find(wanted) == std::string::npos) {
      continue;
    }
    if (!any) Print(DeviceLine("Vendor", "Device", "IRAM", "IROM", "XRAM", "Clock"));
    any = true;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%g MHz", device.ClockHz() * 0.000001);
    Print(DeviceLine(device.vendor, device.name, device.Memory("IRAM"), device.Memory("IROM"),
                     device.Memory("XRAM"), clock));
  }
  std::fflush(stdout);
  if (!any) throw CommandError("no device matches " + options.text);
  return 0;
}

int Remove(const AddOptions& options) {
  ProjectPath project = NameProject(options.project);
  std::unique_ptr<XmlNode> root = Load(&project);
  // Every name is checked before anything is removed, so a wrong one changes nothing.
  std::vector<XmlNode*> found;
  for (const std::string& file : options.files) found.push_back(FindProjectFile(project, root.get(), file));
  for (XmlNode* file : found) {
    std::string relative = file->GetAttribute("RelativePath");
    file->parent()->RemoveChild(file);
    delete file;
    Print("removed " + relative + "\n");
  }
  SaveIfChanged(project, *root);
  return 0;
}

namespace {

// The output of the configuration as SDCC_Output names it: "<kind>,<folder>\<name>".
struct OutputSettings {
  std::string stem;  // POSIX, absolute, without extension
  int32_t type = 0;  // 0 program, else library
  int32_t format = 1;
};

OutputSettings ReadOutput(const LoadedProject& loaded) {
  OutputSettings output;
  XmlNode* configuration = nullptr;
  for (XmlNode* candidate : Configurations(loaded.root.get())) {
    if (loaded.configuration == candidate->GetAttribute("Name")) configuration = candidate;
  }
  XmlNode* section = configuration ? configuration->FindChild("SDCC_Output") : nullptr;
  if (section == nullptr) {
    throw CommandError("configuration " + loaded.configuration + " has no output settings");
  }
  std::string name = section->GetAttribute("OutName") ? section->GetAttribute("OutName") : "";
  size_t comma = name.find(',');
  if (comma != std::string::npos) name.erase(0, comma + 1);
  section->GetAttributeInt("OutType", &output.type);
  section->GetAttributeInt("OutFormat", &output.format);
  output.stem = os::ToPosixPath(host::ResolveStoredPath(loaded.path.folder + "\\", name));
  return output;
}

double ReadClock(const LoadedProject& loaded) {
  for (XmlNode* configuration : Configurations(loaded.root.get())) {
    const char* clock = configuration->GetAttribute("CLK");
    if (loaded.configuration == configuration->GetAttribute("Name") && clock != nullptr) {
      double mhz = std::atof(clock);
      if (mhz > 0) return mhz;
    }
  }
  return 12;
}

void CollectSources(XmlNode* parent, std::vector<XmlNode*>* sources) {
  for (XmlNode* child = parent->first_child(); child; child = child->next_sibling()) {
    if (child->NameIs("Filter")) {
      CollectSources(child, sources);
      continue;
    }
    int32_t type = 0;
    child->GetAttributeInt("FileType", &type);
    if (child->NameIs("File") && (type == 1 || type == 3)) sources->push_back(child);
  }
}

}  // namespace

int Run(const RunOptions& options) {
  if (!(options.timeout_seconds > 0)) throw CommandError("--timeout wants a number of seconds above 0");
  ProjectOptions build;
  build.project = options.project;
  build.configuration = options.configuration;
  build.ide_output = options.ide_output;
  build.no_color = options.no_color;
  OutputSettings output;
  std::string device;
  double clock_mhz = 0;
  {
    // Read and let go: the build below takes the project's lock itself.
    LoadedProject loaded = LoadWithConfiguration(build);
    output = ReadOutput(loaded);
    device = host::DeviceOf(ConfigurationNamed(loaded.root.get(), loaded.configuration)).name;
    clock_mhz = ReadClock(loaded);
  }
  if (output.type != 0) {
    throw CommandError(options.project + " builds a library, which cannot run; run the program "
                       "project that links it");
  }
  if (output.format == 2) {
    throw CommandError(options.project + " writes S-records, which s51 cannot load; set format=hex");
  }
  Build(build);  // builds only what changed; throws when the build fails
  SimulatorRun run;
  run.simulator = "s51";
  for (const std::string& folder : ToolFolders(host::FindHostFolder())) {
    if (IsFile(folder + "/s51")) run.simulator = folder + "/s51";
  }
  run.cpu = SimulatorCpuType(device);
  run.clock_mhz = clock_mhz;
  run.hex = output.stem + ".hex";
  run.timeout_seconds = options.timeout_seconds;
  if (!IsFile(run.hex)) throw CommandError(os::Utf8ToGbk("the build left no program " + run.hex));
  char clock[32];
  std::snprintf(clock, sizeof clock, "%g", run.clock_mhz);
  std::fprintf(stderr, "pravex: running %s in s51 (%s, %s MHz); the UART follows\n",
               run.hex.c_str(), run.cpu.c_str(), clock);
  SimulatorResult result = RunInSimulator(run);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  if (!result.started) {
    throw CommandError(os::Utf8ToGbk("cannot start " + run.simulator + ": install sdcc-ucsim"));
  }
  if (result.timed_out) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.timeout_seconds);
    throw CommandError(std::string("stopped after ") + seconds +
                       " s; a program ends its run by writing 's' to external RAM 0xFFFF, or "
                       "give a longer --timeout");
  }
  return 0;
}

int Compdb(const ProjectOptions& options) {
  LoadedProject loaded = LoadWithConfiguration(options);
  RequireToolChain();
  host::HostSession session;
  Open(&session, loaded.path, loaded.root.get(), loaded.configuration);
  std::vector<XmlNode*> sources;
  if (XmlNode* files = loaded.root->FindChild("Files")) CollectSources(files, &sources);

  std::string folder = os::ToPosixPath(loaded.path.folder);
  std::string sdcc_share = "/usr/share/sdcc";
  std::vector<CompileEntry> entries;
  std::map<std::string, std::vector<std::string>> macros_of_switches;
  // sdcc preprocesses only what it takes for C; an empty source asks for its macros.
  char empty_source[] = "/tmp/pravex-macros-XXXXXX.c";
  int empty_fd = ::mkstemps(empty_source, 2);
  if (empty_fd < 0) throw CommandError("cannot create a temporary file in /tmp");
  ::close(empty_fd);
  for (XmlNode* source : sources) {
    std::string command = session.SourceCommand(source);
    if (command.empty()) continue;  // left out of the build
    std::vector<std::string> sdcc = os::MapCommandLine(command, loaded.path.folder);
    std::string file;
    for (size_t i = 1; i + 1 < sdcc.size(); ++i) {
      if (sdcc[i] == "-c") file = sdcc[i + 1];
    }
    size_t compile_switch = command.rfind(" -c ");
    if (file.empty() || compile_switch == std::string::npos) continue;
    // The same switches on an empty input tell sdcc's own macros for this model.
    std::string switches = command.substr(0, compile_switch);
    if (!macros_of_switches.count(switches)) {
      macros_of_switches[switches] = SdccMacroSwitches(
          os::RunProcess(switches + " -E -Wp,-dM " + empty_source, loaded.path.folder).output);
    }
    CompileEntry entry;
    entry.directory = folder;
    entry.file = file[0] == '/' ? file : folder + "/" + (file.rfind("./", 0) == 0 ? file.substr(2) : file);
    entry.arguments = {"clang", "--target=i386-unknown-none", "-ffreestanding", "-nostdinc"};
    for (const std::string& s : ClangSwitchesOf(sdcc)) entry.arguments.push_back(s);
    for (const std::string& s : macros_of_switches[switches]) entry.arguments.push_back(s);
    for (const std::string& s : KeywordShims()) entry.arguments.push_back(s);
    for (const char* system : {"/include/mcs51", "/include"}) {
      entry.arguments.push_back("-isystem");
      entry.arguments.push_back(sdcc_share + system);
    }
    entry.arguments.push_back("-c");
    entry.arguments.push_back(file);
    entries.push_back(std::move(entry));
  }
  ::unlink(empty_source);

  std::string path = folder + "/compile_commands.json";
  std::string error;
  if (!host::WriteFileAtomically(path, CompileCommandsJson(entries), &error)) {
    throw CommandError(os::Utf8ToGbk(error));
  }
  Print("wrote " + os::Utf8ToGbk(path) + " (" + std::to_string(entries.size()) + " source" +
        (entries.size() == 1 ? "" : "s") + ")\n");
  return 0;
}

namespace {

SettingScope ScopeOf(const LoadedProject& loaded, const XmlNode* node) {
  SettingScope scope;
  scope.configuration = ConfigurationNamed(loaded.root.get(), loaded.configuration);
  scope.project_folder = loaded.path.folder;
  if (node != loaded.root.get()) {
    scope.element = node;
    scope.kind = node->NameIs("Filter") ? SettingScopeKind::kGroup : ScopeOfFile(*node);
  }
  return scope;
}

// The device page offers the database's devices only; saying so here beats its list of
// every vendor.
void RequireKnownDevice(const std::string& value) {
  host::DeviceDatabase database;
  std::string problem;
  if (!database.Open(host::FindHostFolder(), &problem)) return;  // the page reports that
  size_t slash = value.find('/');
  if (!database.Find(value.substr(0, slash), value.substr(slash + 1))) {
    throw CommandError("device=" + value + ": the device database has no such device; "
                       "pravex devices lists them");
  }
}

// The project, configuration and file or group that get and set address.
template <typename Options>
ProjectOptions SheetTarget(const Options& options) {
  ProjectOptions project;
  project.project = options.project;
  project.configuration = options.configuration;
  project.file = options.file;
  project.group = options.group;
  return project;
}

}  // namespace

int Get(const GetOptions& options) {
  const ProjectOptions project = SheetTarget(options);
  LoadedProject loaded;
  loaded.path = NameProject(options.project);
  loaded.root = Load(&loaded.path, false);
  loaded.configuration = ChooseConfiguration(loaded.root.get(), options.configuration);
  SettingScope scope = ScopeOf(loaded, SettingsNode(project, loaded));
  if (!options.key.empty()) {
    Print(FindSettingKey(options.key, scope).read(scope) + "\n");
  } else {
    for (const SettingKey* key : KeysOf(scope)) Print(std::string(key->name) + "=" + key->read(scope) + "\n");
  }
  std::fflush(stdout);
  return 0;
}

int Set(const SetOptions& options) {
  const ProjectOptions project = SheetTarget(options);
  LoadedProject loaded = LoadWithConfiguration(project);
  XmlNode* node = SettingsNode(project, loaded);
  SettingScope scope = ScopeOf(loaded, node);
  // Every assignment is checked before the sheet opens, so a wrong one writes nothing; one
  // that holds the value already is left out, so that it marks nothing for a rebuild.
  std::vector<SheetAction> actions;
  std::vector<std::string> changed, kept;
  std::set<std::string> seen;
  for (const std::string& assignment : options.assignments) {
    size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw CommandError(assignment + " is not KEY=VALUE");
    }
    std::string name = assignment.substr(0, equals), value = assignment.substr(equals + 1);
    const SettingKey& key = FindSettingKey(name, scope);
    std::vector<SheetAction> steps = key.actions(scope, value);
    if (name == "device") RequireKnownDevice(value);
    // Each key's steps start from what the project holds; a second value would undo them.
    if (!seen.insert(name).second) throw CommandError(name + " is given twice");
    if (HoldsValue(key, scope, value)) {
      kept.push_back(assignment);
      continue;
    }
    changed.push_back(assignment);
    for (SheetAction& step : steps) actions.push_back(std::move(step));
  }
  if (!actions.empty()) {
    actions.push_back({"ok", ""});
    // The sheet prints itself after the actions; set says what it did instead.
    int saved_stdout = ::dup(STDOUT_FILENO);
    std::fflush(stdout);
    std::FILE* null = std::fopen("/dev/null", "w");
    if (null != nullptr) ::dup2(::fileno(null), STDOUT_FILENO);
    auto restore = [&] {
      std::fflush(stdout);
      ::dup2(saved_stdout, STDOUT_FILENO);
      ::close(saved_stdout);
      if (null != nullptr) std::fclose(null);
    };
    std::string outcome;
    try {
      outcome = WorkSheet(loaded, node, actions);
    } catch (...) {
      restore();
      throw;
    }
    restore();
    // A page that refuses its values keeps the sheet open; OK then saved nothing.
    if (outcome != "saved") {
      throw CommandError("the settings page refused the values (see its message above); the "
                         "project file is unchanged");
    }
  }
  for (const std::string& assignment : changed) Print("set " + assignment + "\n");
  for (const std::string& assignment : kept) Print("unchanged " + assignment + "\n");
  return 0;
}

}  // namespace cli
