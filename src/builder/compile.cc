// Compiling one C or C++ file: the command builder's element branch, the up-to-date test and
// the host's single-file compile.
#include <optional>
#include <string>

#include "builder/engine_steps.h"
#include "cmdline/compiler_options.h"
#include "cmdline/user_commands.h"
#include "os/file_system.h"
#include "builder/builder.h"
#include "project/file_kind.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

namespace {

// Returns an owned copy of the attribute, or nothing when it is absent, so the value outlives a
// later replacement of the element's attributes.
std::optional<std::string> AttributeCopy(const XmlNode* node, const char* key) {
  const char* value = node->GetAttribute(key);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Only a backslash separates: "src\\main.c" gives "main.c", while "src/main.c" comes back whole.
std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The compile command's -o path and the up-to-date test both join this folder, a backslash and the
// file's Output, so they name the same object.
std::string Builder::ObjectFolder() const { return intermediate_folder; }

// Returns the link, assemble or compile builder's result; 0 for a missing element, project path or
// cached configuration, an element left out of the build, or any absent section.
int32_t Builder::CommandForElement(XmlNode* element) {
  XmlNode* configuration = cached_configuration;
  if (element == nullptr || project_path.empty() || configuration == nullptr) return 0;
  if (!IsIncludedInBuild(element)) return 0;
  for (const char* section : {"SDCC_Linker", "SDCC_Output", "SDCC_CParam", "SDCC_User"}) {
    if (configuration->FindChild(section) == nullptr) return 0;
  }
  // A folder that cannot be created only prints a message, and the command is built anyway; while
  // composing, no folder is touched.
  if (!composing_only && fs->CreateFolder(ObjectFolder()) == os::CreateFolderResult::kFailed) {
    Print("\r\n创建目标文件夹失败!\r\n");
  }
  raw_output = 0;
  if (element->NameIs(kProjectElement)) return LinkCommand(element, configuration);
  if (!element->NameIs(kFileElement)) return 0;
  int32_t type = 0;
  element->GetAttributeInt("FileType", &type);
  if (type == kFileAssembler) return composing_only ? 0 : AssembleCommand(element, configuration);
  if (type != kFileC && type != kFileCpp) return 0;
  return CompileCommand(element, configuration);
}

// Stores the command in pending_command, clears link_flag and returns 1, or returns 0 without
// RelativePath, a non-empty Output or a project folder; outside composing, the before-compile
// commands and the scan run first, even for a file that then yields nothing.
int32_t Builder::CompileCommand(XmlNode* file, XmlNode* configuration) {
  if (!composing_only) RunBeforeCompileCommands(defaults, configuration->FindChild("SDCC_User"));
  std::optional<std::string> relative_path = AttributeCopy(file, "RelativePath");
  if (!relative_path) return 0;
  if (!composing_only) ScanFile(*relative_path, file);
  const std::string folder = ProjectFolderWithSeparator();
  if (folder.empty()) return 0;
  // Without an object name "-o" would name the source itself, and the compiler would write
  // its object over it; such a file has no place in the link either.
  std::optional<std::string> output = AttributeCopy(file, "Output");
  if (!output || output->empty()) return 0;
  // The -c path is relative, so the compiler must start in the project folder.
  if (!composing_only) fs->SetCurrentFolder(folder);

  std::string command = BuildCompilerOptions(defaults, file, file->FindChild("SDCC_CParam"),
                                             configuration->FindChild("SDCC_Output"),
                                             configuration);
  command += " -c \"" + *relative_path + "\"";
  // For RelativePath "src\\main.c", Output "main.rel" and object folder "Z:\\w\\Debug", this
  // appends -c "src\\main.c" -o "Z:\\w\\Debug\\main.rel".
  command += " -o \"" + ObjectFolder() + "\\" + *output + "\"";
  Print("Compiling %s...\r\n", FileNameOf(*relative_path).c_str());
  pending_command = compiler_command + command;
  link_flag = 0;
  return 1;
}

// Returns 0 without a file, a RelativePath or a readable source time, and 1 without Output,
// without an object, or with a source not older than the object; otherwise the recorded headers
// decide, so source 10, object 20 and a header at 30 give 1.
int32_t Builder::NeedsCompile(XmlNode* file) {
  if (file == nullptr) return 0;
  fs->SetCurrentFolder(ProjectFolderWithSeparator());
  const char* relative_path = file->GetAttribute("RelativePath");
  if (relative_path == nullptr) return 0;
  const std::string source = ResolveProjectPath(relative_path);
  int64_t source_time = fs->LastWriteTime(source);
  if (source_time < 0) return 0;
  const char* output = file->GetAttribute("Output");
  if (output == nullptr) return 1;
  int64_t object_time = fs->LastWriteTime(ObjectFolder() + "\\" + output);
  // A source written in the same instant as its object may have been written after the
  // compiler read it.
  if (object_time < 0 || source_time >= object_time) return 1;
  return HeadersNewerThan(source, object_time);
}

// Returns 1 when the file was up to date, made by the make library or assembled here; returns 0
// when a check fails or a non-assembler file is not made.
int32_t Builder::CompileFile(XmlNode* file) {
  if (CheckConfiguration() == 0 || file == nullptr) return 0;
  if (!build::ToolChainReady(*this)) return 0;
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
  // An up-to-date file still returns 1, with or without a path to print.
  if (NeedsCompile(file) == 0) {
    if (!relative_path) return 1;
    Print("compiling %s...\r\n", FileNameOf(*relative_path).c_str());
    Print("skipping ... (no relevant changes detected)\r\n");
    if (output) {
      Print("\r\n%s - %d error(s), %d warning(s)", output->c_str(), error_count, warning_count);
    }
    return 1;
  }

  raw_output = 0;
  auto make_compile = SlotAs<MakeCompileFileFn>(make_table, kMakeCompileFile);
  // Without the make library's slot nothing is made, and only assembler files go on.
  int32_t made = make_compile ? make_compile(active_configuration_name.c_str(), file) : 0;
  if (made != 0) {
    if (output) {
      Print("\r\nCreate %s - %d error(s), %d warning(s)", output->c_str(), error_count,
            warning_count);
    }
    // A made file is scanned again so that its recorded headers match what was compiled.
    if (relative_path) ScanFile(*relative_path, file);
    return 1;
  }
  int32_t type = 0;
  file->GetAttributeInt("FileType", &type);
  if (type != kFileAssembler) return 0;
  // The command builder assembles such a file itself while the make library asks for its
  // command; a second run would print and count everything twice.
  if (raw_output == 0) {
    std::string messages = AssembleFile(file);
    WriteOutput(Translate(messages.data(), static_cast<int32_t>(messages.size())).c_str());
  }
  if (output) {
    Print("\r\nCreate %s - %d error(s), %d warning(s)", output->c_str(), error_count,
          warning_count);
  }
  return 1;
}
