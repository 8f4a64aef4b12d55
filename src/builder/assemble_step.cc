/*
 * Assembles one project file with the command and configuration passed to Run. It checks that the
 * configuration's sections are present, builds the assembler options, and runs the command in the
 * project folder through the session. Then it moves the listing and symbol files from beside the
 * source into the list folder and the object file into the object folder, and finally scans the
 * file's dependencies. The session, the command, the object folder, the scanner and the log are
 * held by reference from the constructor, so they must outlive the step.
 */
#include "builder/assemble_step.h"

#include <vector>

#include "abi/xml_node.h"
#include "builder/build_log.h"
#include "builder/dependency_scan.h"
#include "cmdline/assembler_options.h"
#include "os/file_system.h"
#include "project/project_session.h"
#include "project/stored_paths.h"

namespace {

// Output past this many bytes is not returned, because the length is clamped to it.
constexpr int32_t kAssemblerOutputSize = 8192;

// Empty when the node or the attribute is absent, so the result can be joined into paths directly.
std::string Attribute(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "";
}

// Everything up to and including the last ".", or the whole text plus "." without one.
std::string StemWithDot(std::string_view path) {
  return std::string(PathWithoutExtension(path)) + ".";
}

}  // namespace

std::string AssembleStep::Run(XmlNode* file, XmlNode* configuration) {
  os::FileSystem& fs = *session_.fs;
  // Only kFailed aborts; the object folder must exist before the .rel file is moved into it.
  if (fs.CreateFolder(object_folder_) == os::CreateFolderResult::kFailed) {
    log_.Print("\r\n创建目标文件夹失败!\r\n");
    return std::string();
  }
  std::string command = assembler_command_ + " ";
  const char* path_attribute = file != nullptr ? file->GetAttribute("RelativePath") : nullptr;
  // A missing RelativePath or a null configuration returns empty without printing anything.
  if (path_attribute == nullptr || configuration == nullptr) return std::string();
  const std::string relative_path = path_attribute;
  XmlNode* output_section = configuration->FindChild("SDCC_Output");
  XmlNode* list = configuration->FindChild("SDCC_List");
  if (configuration->FindChild("SDCC_AsmParam") == nullptr || output_section == nullptr ||
      list == nullptr) {
    return std::string();
  }
  std::string options = BuildAssemblerOptions(session_.defaults, output_section, file,
                                              file->FindChild("SDCC_AsmParam"), configuration);
  // No options means the option builder refused; nothing is printed or run.
  if (options.empty()) return std::string();
  log_.Print("Assembling %s...\r\n", relative_path.c_str());

  const std::string source = session_.ResolveProjectPath(relative_path);
  command += options + " \"" + source + "\"";
  std::vector<char> buffer(kAssemblerOutputSize, '\0');
  int32_t length = 0;
  session_.RunProcess(command, session_.project_folder, buffer.data(), kAssemblerOutputSize,
                      &length);
  // Clamping keeps the returned string inside the buffer even if the runner reports a length out
  // of range.
  if (length < 0) length = 0;
  if (length > kAssemblerOutputSize) length = kAssemblerOutputSize;

  const std::string stem = StemWithDot(source);
  // The file name alone gives the stem in the list folder, so "src\\boot.asm" becomes "boot.lst"
  // there.
  const std::string name_stem = StemWithDot(PathFileName(source));
  const std::string list_folder = session_.ResolveProjectPath(Attribute(list, "Path"));
  fs.Move(stem + "lst", list_folder + "\\" + name_stem + "lst");
  fs.Move(stem + "sym", list_folder + "\\" + name_stem + "sym");
  // Without an Output attribute the object file stays beside the source.
  if (const char* output = file->GetAttribute("Output")) {
    fs.Move(stem + "rel", object_folder_ + "\\" + std::string(output));
  }
  // The scan comes after the moves and uses the project-relative path.
  scan_.Scan(relative_path, file);
  return std::string(buffer.data(), static_cast<size_t>(length));
}
