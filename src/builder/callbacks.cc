// The make library's callbacks: the command for an element (FileCommand, and QueryCommand
// to compare), and the output of the commands it ran (ToolOutput).
#include <optional>
#include <string>

#include "abi/xml_node.h"
#include "builder/assemble_step.h"
#include "builder/build_log.h"
#include "builder/builder.h"
#include "builder/compile_step.h"
#include "builder/dependency_scan.h"
#include "cmdline/user_commands.h"
#include "os/file_system.h"
#include "project/file_kind.h"
#include "project/project_layout.h"
#include "project/three_word_text.h"

namespace {

// The mark starts at 0, so an element whose "Rebuild" attribute is not read counts as unmarked.
int32_t RebuildMark(const XmlNode* node) {
  int32_t mark = 0;
  node->GetAttributeInt("Rebuild", &mark);
  return mark;
}

// A mark on the element, or on any chain of groups directly above it, forces its command.
int32_t FindRebuildMark(const XmlNode* element) {
  int32_t mark = RebuildMark(element);
  // Walks up only while no mark is found and only through filter groups. For a file in group A
  // inside group B, with B marked, the values are 0, then 0, then 1, giving 1. The walk stops at
  // the first ancestor that is not a filter, such as the project element.
  for (const XmlNode* node = element; mark == 0;) {
    node = node->parent();
    if (node == nullptr || !node->NameIs(kFilterElement)) break;
    mark = RebuildMark(node);
  }
  return mark;
}

}  // namespace

ThreeWordText* Builder::FileCommand(XmlNode* element, int32_t out_of_date) {
  int32_t mark = element != nullptr ? FindRebuildMark(element) : 0;
  // The previous result is freed before it is overwritten, because the same command_result is
  // handed out on every call.
  FreeThreeWordText(&command_result);
  // With no mark and nothing out of date, the make library gets an empty command and runs nothing
  // for this element.
  if (mark == 0 && out_of_date == 0) {
    command_result = MakeThreeWordText("");
    return &command_result;
  }
  if (mark != 0) full_rebuild = 1;
  // When no command is composed, pending_command is cleared so the previous element's command is
  // not handed out again.
  if (CommandForElement(element) == 0) pending_command.clear();
  command_result = MakeThreeWordText(pending_command);
  // Only the element's own mark: the marks of its groups cover its siblings too.
  if (element != nullptr) ClearRebuildMark(element);
  return &command_result;
}

ThreeWordText* Builder::QueryCommand(XmlNode* element) {
  FreeThreeWordText(&command_result);
  // pending_command, link_flag and raw_output are saved and restored, so a comparison leaves a
  // running build's state exactly as it found it.
  const std::string saved_command = pending_command;
  const int32_t saved_link = link_flag, saved_raw = raw_output;
  composing_only = true;
  std::string command = CommandForElement(element) != 0 ? pending_command : std::string();
  composing_only = false;
  pending_command = saved_command;
  link_flag = saved_link;
  raw_output = saved_raw;
  command_result = MakeThreeWordText(command);
  return &command_result;
}

void Builder::ToolOutput(const char* text, int32_t length) {
  // Translate runs even for raw output because it counts errors and warnings into the build's
  // counters.
  std::string translated = Translate(text, length);
  if (raw_output != 0) {
    std::string raw = text != nullptr && length > 0 ? std::string(text, length) : std::string();
    WriteOutput(raw.c_str());
  } else {
    WriteOutput(translated.c_str());
  }
}

int32_t Builder::CommandForElement(XmlNode* element) {
  XmlNode* configuration = cached_configuration;
  // A zero means there is no command: no project, no cached configuration, an element excluded
  // from the build, or any of the four sections missing.
  if (element == nullptr || project_path.empty() || configuration == nullptr) return 0;
  if (!IsIncludedInBuild(element)) return 0;
  for (const char* section : {"SDCC_Linker", "SDCC_Output", "SDCC_CParam", "SDCC_User"}) {
    if (configuration->FindChild(section) == nullptr) return 0;
  }
  // A failure to create the folder is only reported, and the command is still composed.
  if (!composing_only && fs->CreateFolder(ObjectFolder()) == os::CreateFolderResult::kFailed) {
    Print("\r\n创建目标文件夹失败!\r\n");
  }
  // Reset on every element, so raw output set by an earlier assembler step does not carry over.
  raw_output = 0;
  if (element->NameIs(kProjectElement)) return LinkCommand(element, configuration);
  if (!element->NameIs(kFileElement)) return 0;
  int32_t type = 0;
  element->GetAttributeInt("FileType", &type);
  // The assembler runs here rather than through a command, so a query gets no command at all.
  if (type == kFileAssembler) return composing_only ? 0 : AssembleCommand(element, configuration);
  if (type != kFileC && type != kFileCpp) return 0;
  return CompileCommand(element, configuration);
}

int32_t Builder::CompileCommand(XmlNode* file, XmlNode* configuration) {
  BuildLog log(host(), composing_only);
  DependencyScan scan(*this, compiler_command, dependencies);
  std::optional<std::string> command =
      CompileStep(*this, compiler_command, ObjectFolder(), scan, log, composing_only)
          .Command(file, configuration);
  if (!command) return 0;
  pending_command = *command;
  link_flag = 0;
  return 1;
}

std::string Builder::Assemble(XmlNode* file) {
  BuildLog log(host(), composing_only);
  DependencyScan scan(*this, compiler_command, dependencies);
  return AssembleStep(*this, assembler_command, ObjectFolder(), scan, log)
      .Run(file, cached_configuration);
}

int32_t Builder::AssembleCommand(XmlNode* file, XmlNode* configuration) {
  // Runs the user's before-compile commands and then the assembler in place, prints its translated
  // messages, and returns 0. The make library therefore gets an empty command, and later tool
  // output stays raw until the next element.
  RunBeforeCompileCommands(defaults, configuration->FindChild("SDCC_User"));
  std::string messages = Assemble(file);
  WriteOutput(Translate(messages.data(), static_cast<int32_t>(messages.size())).c_str());
  pending_command.clear();
  raw_output = 1;
  return 0;
}

int32_t Builder::LinkCommand(XmlNode* root, XmlNode* configuration) {
  // Any error counted so far in this build blocks the link. A query ignores the count, so that the
  // comparison still sees the link command.
  if (error_count != 0 && !composing_only) {
    Print("Target not created\r\n");
    return 0;
  }
  BuildLog log(host(), composing_only);
  const OutputLayout layout = Layout();
  const LinkTools tools = Tools();
  pending_command = LinkStep(*this, layout, tools, produced, log, composing_only)
                        .Command(root, configuration);
  link_flag = 1;
  return 1;
}
