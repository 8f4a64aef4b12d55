// Assembling through the host, composing the link or library command, and placing the
// linker's files in the output folder.
#include <cstdio>
#include <string>
#include <vector>

#include "cmdline/assembler_options.h"
#include "cmdline/linker_options.h"
#include "cmdline/user_commands.h"
#include "os/file_system.h"
#include "builder/builder.h"
#include "project/project_layout.h"
#include "project/stored_paths.h"
#include "abi/xml_node.h"

namespace {

// Capacity of the buffer that receives the assembler's output; the returned text is cut to this
// many bytes, because the length is clamped to it before the string is built.
constexpr int32_t kAssemblerOutputSize = 8192;

// Gives an empty string when the node is null or lacks the attribute, so callers can join it into
// paths without checking.
std::string Attribute(const XmlNode* node, const char* key) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? value : "";
}

// Everything up to and including the last ".", or the whole text plus "." without one.
std::string StemWithDot(const std::string& path) {
  // Callers append "lst", "sym" or "rel" to this stem to name the assembler's files, so "boot.asm"
  // leads to "boot.lst".
  return std::string(PathWithoutExtension(path)) + ".";
}

}  // namespace

// Assembles one file and returns the assembler's raw output; any missing attribute, configuration
// section or option set gives an empty string and runs nothing. On success the listing, symbol and
// object files are moved out of the source's folder, and the file's dependencies are scanned.
std::string Builder::AssembleFile(XmlNode* file) {
  // Only kFailed stops assembly; any other result lets it go on. The folder has to exist before
  // the object file is moved into it.
  if (fs->CreateFolder(ObjectFolder()) == os::CreateFolderResult::kFailed) {
    Print("\r\n创建目标文件夹失败!\r\n");
    return std::string();
  }
  std::string command = assembler_command + " ";
  // The configuration comes from the builder's cache, not from a parameter; when nothing is
  // cached, the check below returns empty.
  XmlNode* configuration = cached_configuration;
  const char* path_attribute = file != nullptr ? file->GetAttribute("RelativePath") : nullptr;
  if (path_attribute == nullptr || configuration == nullptr) return std::string();
  const std::string relative_path = path_attribute;
  XmlNode* output_section = configuration->FindChild("SDCC_Output");
  XmlNode* list = configuration->FindChild("SDCC_List");
  if (configuration->FindChild("SDCC_AsmParam") == nullptr || output_section == nullptr ||
      list == nullptr) {
    return std::string();
  }
  std::string options = BuildAssemblerOptions(defaults, output_section, file,
                                              file->FindChild("SDCC_AsmParam"), configuration);
  // Empty options mean the option builder refused, so no "Assembling" line is printed and nothing
  // runs.
  if (options.empty()) return std::string();
  Print("Assembling %s...\r\n", relative_path.c_str());

  const std::string source = ResolveProjectPath(relative_path);
  // The source is quoted so that paths with spaces stay one argument.
  command += options + " \"" + source + "\"";
  std::vector<char> buffer(kAssemblerOutputSize, '\0');
  int32_t length = 0;
  // The assembler runs with the project folder as its working folder, and the runner reports
  // through length how many bytes it wrote.
  RunProcess(command, project_folder, buffer.data(), kAssemblerOutputSize, &length);
  // Clamping to 0..kAssemblerOutputSize keeps the string built on return inside the buffer.
  if (length < 0) length = 0;
  if (length > kAssemblerOutputSize) length = kAssemblerOutputSize;

  // The assembler writes its files beside the source.
  const std::string stem = StemWithDot(source);
  // Takes the name after the last backslash, so "Z:\\w\\src\\boot.asm" gives "boot." and the
  // listing becomes list_folder + "\\boot.lst".
  size_t slash = source.rfind('\\');
  const std::string name_stem = StemWithDot(slash == std::string::npos ? source
                                                                       : source.substr(slash + 1));
  const std::string list_folder = ResolveProjectPath(Attribute(list, "Path"));
  // The results of these moves are not checked.
  fs->Move(stem + "lst", list_folder + "\\" + name_stem + "lst");
  fs->Move(stem + "sym", list_folder + "\\" + name_stem + "sym");
  // The object is moved only when the element names its output, and that name becomes the file's
  // name inside the object folder.
  if (const char* output = file->GetAttribute("Output")) {
    fs->Move(stem + "rel", ObjectFolder() + "\\" + std::string(output));
  }
  ScanFile(relative_path, file);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

// Runs the before-compile user commands, then assembles and writes the translated output. It
// clears pending_command so that no command is left to run, and sets raw_output to 1, which
// CompileFile reads as "already assembled" so that it does not assemble a second time.
int32_t Builder::AssembleCommand(XmlNode* file, XmlNode* configuration) {
  RunBeforeCompileCommands(defaults, configuration->FindChild("SDCC_User"));
  std::string messages = AssembleFile(file);
  WriteOutput(Translate(messages.data(), static_cast<int32_t>(messages.size())).c_str());
  pending_command.clear();
  raw_output = 1;
  return 0;
}

int32_t Builder::LinkCommand(XmlNode* root, XmlNode* configuration) {
  // Compile errors refuse the link unless the command is only being composed; in that case the
  // current folder is also left untouched.
  if (error_count != 0 && !composing_only) {
    Print("Target not created\r\n");
    return 0;
  }
  Print("\r\nLinking...\r\n");
  // Build reads link_flag to tell whether this build tried to link.
  link_flag = 1;
  // Library entries are project-relative; the make library runs the link where we leave it.
  if (!composing_only) fs->SetCurrentFolder(ProjectFolderWithSeparator());

  std::string linker = linker_command;
  // A linker path without ":" is taken as relative to the project; one with a drive, such as
  // "C:\\sdcc\\bin\\sdcc", is kept as given.
  if (linker.find(':') == std::string::npos) linker = ResolveProjectPath(linker);
  XmlNode* output_section = configuration->FindChild("SDCC_Output");
  std::string options = BuildLinkerOptions(defaults, configuration,
                                           configuration->FindChild("SDCC_Linker"), output_section);

  int32_t memory_model = 0;
  configuration->GetAttributeInt("DSTType", &memory_model);
  int language[9] = {};
  if (XmlNode* cparam = configuration->FindChild("SDCC_CParam")) {
    if (const char* value = cparam->GetAttribute("Language")) {
      // Nine comma-separated integers; sscanf stops at the first gap, so values that are left out
      // stay 0, and "0,0,1" sets only language[2].
      std::sscanf(value, "%d,%d,%d,%d,%d,%d,%d,%d,%d", &language[0], &language[1], &language[2],
                  &language[3], &language[4], &language[5], &language[6], &language[7],
                  &language[8]);
    }
  }
  const int l3 = language[2], l6 = language[5], l7 = language[6];
  // With the sixth and seventh values both 0, only the third adds --stack-auto. Otherwise, DSTType
  // 0 adds the small-stack-auto library from the parent of toolchain_folder ("Z:\\sdcc\\bin" gives
  // "Z:\\sdcc\\lib\\small-stack-auto"). DSTType 1 adds --stack-auto only for the sixth or third
  // value, so a seventh value alone adds nothing.
  if (l6 == 0 && l7 == 0) {
    if (l3 != 0) options += " --stack-auto ";
  } else if (memory_model == 0) {
    size_t slash = toolchain_folder.rfind('\\');
    std::string base = slash == std::string::npos ? toolchain_folder
                                                   : toolchain_folder.substr(0, slash);
    options += " -L \"" + base + "\\lib\\small-stack-auto\" --stack-auto ";
  } else if (l6 != 0 || l3 != 0) {
    options += " --stack-auto ";
  }

  // The object list is rebuilt on every call from the project's files element.
  objects.clear();
  CollectObjects(FindFilesElement(root));
  int32_t format = 0;
  if (output_section != nullptr) output_section->GetAttributeInt("OutFormat", &format);
  std::string object_text;
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& [first, second] = objects[i];
    // A pair with different halves names a file inside the object folder; a pair with equal
    // halves, such as a library entry "lib\\m.lib", is passed as given.
    if (first != second) {
      object_text += "\"" + ObjectFolder() + "\\" + second + "\" ";
    } else {
      object_text += "\"" + second + "\" ";
    }
    // For a program, the first object fixes the produced names: "main.rel" in "Z:\\w\\Obj" gives
    // the stem "Z:\\w\\Obj\\main", "main.cdb", and "main.s19" for OutFormat 2, or "main.ihx"
    // otherwise.
    if (i == 0 && output_type == 0) {
      std::string path(PathWithoutExtension(ObjectFolder() + "\\" + second));
      produced_stem = path;
      produced_debug = path + ".cdb";
      produced_hex = path + (format == 2 ? ".s19" : ".ihx");
    }
  }

  std::string command;
  // Output type 1 archives the objects into output_folder with the librarian. For a link,
  // generation 3 names its output with -o, while other generations let the linker name it after
  // the first object.
  if (output_type != 1) {
    if (toolchain_generation == 3) {
      command = linker + " -o \"" + ObjectFolder() + "\\" + output_file_name + "\"" + options +
                " " + object_text;
    } else {
      command = linker + options + " " + object_text;
    }
  } else {
    command = librarian_command + " \"" + output_folder + "\\" + output_file_name + "\" " +
              object_text;
  }
  // The command is stored for the caller; the return value 1 says that a command exists.
  pending_command = command;
  return 1;
}

// Moves the linker's hex and debug files into the output folder under their configured names.
// Generation 3 already named them through -o inside the stem's folder; other generations produced
// the names recorded in LinkCommand.
void Builder::PlaceOutputFiles() {
  fs->SetCurrentFolder(output_folder);
  const std::string hex = output_folder + "\\" + output_file_name;
  const std::string debug = output_folder + "\\" + debug_file_name;
  if (toolchain_generation == 3) {
    size_t slash = produced_stem.rfind('\\');
    std::string folder = slash == std::string::npos ? std::string()
                                                    : produced_stem.substr(0, slash + 1);
    fs->Move(folder + output_file_name, hex);
    fs->Move(folder + debug_file_name, debug);
  } else {
    fs->Move(produced_hex, hex);
    fs->Move(produced_debug, debug);
  }
}
