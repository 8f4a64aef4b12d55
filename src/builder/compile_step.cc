#include "builder/compile_step.h"

#include "abi/xml_node.h"
#include "builder/build_log.h"
#include "builder/dependency_scan.h"
#include "cmdline/compiler_options.h"
#include "cmdline/user_commands.h"
#include "os/file_system.h"
#include "project/project_session.h"
#include "project/stored_paths.h"

namespace {

std::optional<std::string> AttributeCopy(const XmlNode* node, const char* key) {
  const char* value = node->GetAttribute(key);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::optional<std::string> CompileStep::Command(XmlNode* file, XmlNode* configuration) {
  if (!composing_) {
    RunBeforeCompileCommands(session_.defaults, configuration->FindChild("SDCC_User"));
  }
  std::optional<std::string> relative_path = AttributeCopy(file, "RelativePath");
  if (!relative_path) return std::nullopt;
  if (!composing_) scan_.Scan(*relative_path, file);
  const std::string folder = session_.ProjectFolderWithSeparator();
  if (folder.empty()) return std::nullopt;
  // Without an object name "-o" would name the source itself, and the compiler would write
  // its object over it; such a file has no place in the link either.
  std::optional<std::string> output = AttributeCopy(file, "Output");
  if (!output || output->empty()) return std::nullopt;
  if (!composing_) session_.fs->SetCurrentFolder(folder);

  std::string command = BuildCompilerOptions(session_.defaults, file,
                                             file->FindChild("SDCC_CParam"),
                                             configuration->FindChild("SDCC_Output"),
                                             configuration);
  command += " -c \"" + *relative_path + "\"";
  command += " -o \"" + object_folder_ + "\\" + *output + "\"";
  log_.Print("Compiling %s...\r\n", std::string(PathFileName(*relative_path)).c_str());
  return compiler_command_ + command;
}

int32_t CompileStep::NeedsCompile(XmlNode* file) {
  if (file == nullptr) return 0;
  os::FileSystem& fs = *session_.fs;
  fs.SetCurrentFolder(session_.ProjectFolderWithSeparator());
  const char* relative_path = file->GetAttribute("RelativePath");
  if (relative_path == nullptr) return 0;
  const std::string source = session_.ResolveProjectPath(relative_path);
  int64_t source_time = fs.LastWriteTime(source);
  if (source_time < 0) return 0;
  const char* output = file->GetAttribute("Output");
  if (output == nullptr) return 1;
  int64_t object_time = fs.LastWriteTime(object_folder_ + "\\" + output);
  // A source written in the same instant as its object may have been written after the
  // compiler read it.
  if (object_time < 0 || source_time >= object_time) return 1;
  return scan_.HeadersNewerThan(source, object_time);
}
