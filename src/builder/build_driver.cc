// Build and rebuild of the whole project, and the single-file compile, through the make
// library.
#include <optional>
#include <string>

#include "abi/xml_node.h"
#include "builder/build_log.h"
#include "builder/builder.h"
#include "builder/dependency_scan.h"
#include "builder/link_step.h"
#include "cmdline/user_commands.h"
#include "os/file_system.h"
#include "project/file_kind.h"
#include "project/project_layout.h"
#include "project/stored_paths.h"

namespace {

// Copies the value so that it survives later changes to the element's attributes; gives nullopt
// when the attribute is absent. The node must not be null.
std::optional<std::string> AttributeCopy(const XmlNode* node, const char* key) {
  const char* value = node->GetAttribute(key);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

// When no tools were found, a message box with an OK button explains the problem and false is
// returned, so callers stop before printing or running anything.
bool Builder::ToolChainReady() const {
  if (tools_found != 0) return true;
  host().MessageBox("没有找到编译连接工具，无法进行操作，请配置好后再进行!", "提示",
                    HostButtons::kOk, HostIcon::kNone);
  return false;
}

// Clears the mark on a clone and swaps the clone in through ReplaceNode instead of editing the
// node in place; the clone is deleted right after. A null clone leaves everything unchanged.
void Builder::ClearRebuildMark(XmlNode* node) const {
  if (XmlNode* copy = node->Clone()) {
    copy->SetAttributeInt("Rebuild", 0);
    ReplaceNode(node, copy);
    delete copy;
  }
}

// Walks the siblings and recurses into each child, so filter elements at any depth lose their
// mark.
void Builder::ClearFilterMarks(XmlNode* first) {
  for (XmlNode* node = first; node != nullptr; node = node->next_sibling()) {
    if (node->NameIs(kFilterElement)) ClearRebuildMark(node);
    ClearFilterMarks(node->first_child());
  }
}

// Builds the whole project through the make library, with rebuild != 0 cleaning first. Returns 1
// only when the library built and no errors were counted.
int32_t Builder::Build(int32_t rebuild) {
  if (rebuild != 0) Clean();
  full_rebuild = 0;
  // Relative entries and the tools resolve against the project folder.
  fs->SetCurrentFolder(ProjectFolderWithSeparator());
  if (!ToolChainReady()) return 0;
  XmlNode* configuration = ActiveConfiguration();
  if (configuration == nullptr) return 0;
  int32_t mark = 0;
  configuration->GetAttributeInt("Rebuild", &mark);
  // A marked configuration forces a full rebuild even for a plain build.
  if (mark != 0) full_rebuild = 1;
  if (CheckConfiguration() == 0) return 0;
  XmlNode* user = configuration->FindChild("SDCC_User");
  if (user == nullptr || configuration->FindChild("SDCC_Output") == nullptr) return 0;

  RunBeforeBuildCommands(defaults, user);
  if (!fs->Exists(output_folder)) fs->CreateFolder(output_folder);
  error_count = warning_count = 0;
  // The result line speaks of a link only when this build linked.
  link_flag = 0;
  Print("--------------------Configuration: %s - %s--------------------\r\n\r\n"
        "build target SDCC-%s ... \r\n",
        project_path.c_str(), active_configuration_name.c_str(),
        active_configuration_name.c_str());

  // Rebuild requested or configuration marked gives 1, and the make library then remakes
  // everything.
  int32_t rebuild_all = rebuild != 0 || mark != 0 ? 1 : 0;
  auto make_build = SlotAs<MakeBuildFn>(make_table, kMakeBuild);
  // Without the make slot, made stays 0 and the build ends as a failure.
  int32_t made = make_build ? make_build(active_configuration_name.c_str(), rebuild_all) : 0;

  // A plain build clears the group marks, while a rebuild keeps them. The file list is the element
  // after Configurations. The configuration's own mark is cleared, and on a full rebuild the
  // configuration is replaced by itself.
  auto clear_marks = [&] {
    if (rebuild == 0) {
      XmlNode* configurations = project_root ? project_root->FindChild(kConfigurationsElement)
                                             : nullptr;
      XmlNode* file_list = configurations ? configurations->next_sibling() : nullptr;
      if (file_list != nullptr) ClearFilterMarks(file_list->first_child());
    }
    if (mark != 0) ClearRebuildMark(configuration);
    if (full_rebuild != 0) ReplaceNode(configuration, configuration);
  };

  if (made == 0) {
    // On failure the marks are cleared before the after-build commands; on success the order is
    // reversed.
    clear_marks();
    RunAfterBuildCommands(defaults, user);
    return 0;
  }
  // A link that reported errors, or whose file is not there, created nothing: its remains
  // must not pass for a program, and no line may say it was created.
  if (link_flag != 0 && (error_count != 0 || !fs->Exists(LinkedFile()))) {
    BuildLog log(host(), false);
    const OutputLayout layout = Layout();
    const LinkTools tools = Tools();
    // Removes whatever the linker left, through a link step with its own log.
    LinkStep(*this, layout, tools, produced, log).RemoveResults();
    Print("Target not created\r\n");
    link_flag = 0;
    // Ensures at least one error, so a linker that wrote nothing and said nothing still reports "1
    // error(s)" and the build returns 0.
    if (error_count == 0) error_count = 1;
  }
  if (link_flag == 0) {
    Print("\r\nresult: %d error(s), %d warning(s)", error_count, warning_count);
  } else {
    Print("\r\n%s created - %d error(s), %d warning(s)", output_file_name.c_str(), error_count,
          warning_count);
    // Only an error-free program gets its files placed and its memory summary shown.
    if (error_count == 0 && output_type == 0) ShowBuiltProgram();
  }
  RunAfterBuildCommands(defaults, user);
  clear_marks();
  return error_count == 0 ? 1 : 0;
}

// Moves the linker's files into place, then shows the memory summary from "<stem>.mem", or else
// from the first .mem file found in the intermediate folder.
void Builder::ShowBuiltProgram() {
  BuildLog log(host(), false);
  const OutputLayout layout = Layout();
  const LinkTools tools = Tools();
  LinkStep(*this, layout, tools, produced, log).PlaceOutputFiles();
  std::string memory = produced.stem + ".mem";
  if (fs->Exists(memory)) {
    ShowMemorySummary(memory);
  } else if (std::optional<std::string> found = fs->FindFirst(intermediate_folder + "\\*.mem")) {
    ShowMemorySummary(intermediate_folder + "\\" + *found);
  }
}

int32_t Builder::CompileFile(XmlNode* file) {
  if (CheckConfiguration() == 0 || file == nullptr) return 0;
  if (!ToolChainReady()) return 0;
  XmlNode* configuration = ActiveConfiguration();
  if (configuration == nullptr) return 0;
  XmlNode* user = configuration->FindChild("SDCC_User");
  if (user == nullptr) return 0;
  RunBeforeCompileCommands(defaults, user);
  error_count = warning_count = 0;
  Print("--------------------Configuration: %s - %s--------------------\r\n",
        project_path.c_str(), active_configuration_name.c_str());

  // Copies: the make library's requests replace the element's attributes.
  const std::optional<std::string> relative_path = AttributeCopy(file, "RelativePath");
  const std::optional<std::string> output = AttributeCopy(file, "Output");
  if (NeedsCompile(file) == 0) {
    // An up-to-date element without RelativePath counts as success and prints nothing more.
    if (!relative_path) return 1;
    Print("compiling %s...\r\n", std::string(PathFileName(*relative_path)).c_str());
    Print("skipping ... (no relevant changes detected)\r\n");
    if (output) {
      Print("\r\n%s - %d error(s), %d warning(s)", output->c_str(), error_count, warning_count);
    }
    return 1;
  }

  // Reset so that it shows afterwards whether AssembleCommand already assembled during the make
  // request.
  raw_output = 0;
  auto make_compile = SlotAs<MakeCompileFileFn>(make_table, kMakeCompileFile);
  int32_t made = make_compile ? make_compile(active_configuration_name.c_str(), file) : 0;
  if (made != 0) {
    if (output) {
      Print("\r\nCreate %s - %d error(s), %d warning(s)", output->c_str(), error_count,
            warning_count);
    }
    if (relative_path) {
      // Dependencies are rescanned only after a successful compile of an element that has a path.
      DependencyScan(*this, compiler_command, dependencies).Scan(*relative_path, file);
    }
    return 1;
  }
  int32_t type = 0;
  file->GetAttributeInt("FileType", &type);
  // A failed request for anything other than an assembler file is a failure.
  if (type != kFileAssembler) return 0;
  // The command builder assembles such a file itself while the make library asks for its
  // command; a second run would print and count everything twice.
  if (raw_output == 0) {
    std::string messages = Assemble(file);
    WriteOutput(Translate(messages.data(), static_cast<int32_t>(messages.size())).c_str());
  }
  if (output) {
    Print("\r\nCreate %s - %d error(s), %d warning(s)", output->c_str(), error_count,
          warning_count);
  }
  return 1;
}
