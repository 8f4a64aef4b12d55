// The host's make library: walks the project's files, decides which objects are out of date,
// asks the plug-in for each element's command (MakeTable slot 12), runs it, and hands the
// output back (slot 13). It knows the project only through the tree and the plug-in's
// answers; it never looks at the plug-in's own data.
#include <cstdint>
#include <string>
#include <vector>

#include "host/app/project_paths.h"
#include "os/file_system.h"
#include "os/paths.h"
#include "os/process.h"
#include "abi/interface.h"
#include "abi/xml_node.h"

#define ORM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct MakeState {
  void** make_table = nullptr;    // the plug-in's MakeTable (callbacks in slots 12, 13)
  void** plugin_table = nullptr;  // the plug-in's PluginTable (LookupFile in slot 20)
  std::string project_folder;     // Windows form, with its trailing "\"
  XmlNode* root = nullptr;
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
  size_t slash = out_name.rfind('\\');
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

bool ObjectOutOfDate(const std::string& object, const std::string& source) {
  int64_t object_time = TimeOf(object);
  if (object_time < 0) return true;
  if (TimeOf(source) > object_time) return true;
  for (const std::string& header : Headers(source)) {
    int64_t header_time = TimeOf(header);
    // A header that is gone may have been renamed; compiling again finds out.
    if (header_time < 0 || header_time > object_time) return true;
  }
  return false;
}

// Passes a tool's output on in whole lines, each call ending at a line end.
void HandOutput(std::string output) {
  auto tool_output = SlotAs<ToolOutputFn>(State().make_table, kMakeToolOutput);
  if (output.empty() || tool_output == nullptr) return;
  if (output.back() != '\n') output += '\n';
  tool_output(output.data(), static_cast<int32_t>(output.size()));
}

// The plug-in judges a step only by the errors it counts in the output, so a program that
// could not start or died silently must say so there.
void RunCommand(const std::string& command) {
  os::ProcessResult result = os::RunProcess(command, "");
  std::string output = result.output;
  if (!result.started) {
    if (!output.empty() && output.back() != '\n') output += '\n';
    output += "error: cannot start " + command + "\n";
  } else if (result.exit_code != 0 && output.empty()) {
    output = "error: " + command + " ended with exit code " + std::to_string(result.exit_code) + "\n";
  }
  HandOutput(output);
}

// Asks the plug-in for the element's command and runs it; true when a command ran.
bool RunElement(XmlNode* element, bool out_of_date) {
  auto file_command = SlotAs<FileCommandFn>(State().make_table, kMakeFileCommand);
  if (file_command == nullptr) return false;
  ThreeWordText* text = file_command(nullptr, nullptr, element, out_of_date ? 1 : 0);
  // The text is shared by all requests; copy it before anything can ask again.
  std::string command = text ? TextOf(*text) : "";
  if (command.empty()) return false;
  RunCommand(command);
  return true;
}

struct BuildWalk {
  std::string intermediate_folder;
  bool rebuild_all = false;
  bool any_rebuilt = false;
  std::vector<std::string> objects;
  std::vector<std::string> libraries;  // library files of the project, linked in as they are

  void Walk(XmlNode* parent) {
    for (XmlNode* child = parent->first_child(); child; child = child->next_sibling()) {
      if (child->NameIs("File")) {
        VisitFile(child);
      } else if (child->NameIs("Filter")) {
        Walk(child);
      }
    }
  }

  void VisitFile(XmlNode* file) {
    std::string relative = Attribute(file, "RelativePath");
    std::string output = Attribute(file, "Output");
    int32_t type = 0;
    file->GetAttributeInt("FileType", &type);
    if (type == 10 && !relative.empty()) libraries.push_back(ResolveProjectPath(relative));
    bool out_of_date = rebuild_all;
    std::string object;
    if (!relative.empty() && !output.empty()) {
      object = intermediate_folder + "\\" + output;
      if (!out_of_date) out_of_date = ObjectOutOfDate(object, ResolveProjectPath(relative));
    }
    if (RunElement(file, out_of_date)) any_rebuilt = true;
    if (!object.empty()) objects.push_back(object);
  }
};

void OpenProject(MakeProjectInfo* info) {
  if (info == nullptr) return;
  std::string folder = TextOf(info->project_folder);
  if (!folder.empty()) State().project_folder = folder;
  if (info->root != nullptr) State().root = info->root;
}

int32_t Build(const char* configuration_name, int32_t rebuild_all) {
  const XmlNode* configuration = FindConfiguration(configuration_name);
  XmlNode* files = State().root ? State().root->FindChild("Files") : nullptr;
  if (configuration == nullptr || files == nullptr) return 0;

  BuildWalk walk;
  walk.rebuild_all = rebuild_all != 0;
  walk.intermediate_folder =
      ResolveProjectPath(Attribute(configuration->FindChild("SDCC_List"), "Path"));
  while (!walk.intermediate_folder.empty() && walk.intermediate_folder.back() == '\\') {
    walk.intermediate_folder.pop_back();
  }
  walk.Walk(files);

  bool link = walk.any_rebuilt || walk.rebuild_all;
  if (!link) {
    int64_t output_time = TimeOf(OutputPath(configuration));
    link = output_time < 0;
    for (const std::string& object : walk.objects) {
      if (TimeOf(object) > output_time) link = true;
    }
    // A rebuilt library changes the program as much as a rebuilt object; one that is gone
    // is left for the linker to report.
    for (const std::string& library : walk.libraries) {
      int64_t library_time = TimeOf(library);
      if (library_time < 0 || library_time > output_time) link = true;
    }
  }
  RunElement(State().root, link);
  return 1;
}

int32_t CompileFile(const char* /*configuration*/, XmlNode* file) {
  if (file == nullptr) return 0;
  return RunElement(file, true) ? 1 : 0;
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
