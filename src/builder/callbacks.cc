// The make library's callbacks (FileCommand, ToolOutput) and the formatted output every build
// line goes through.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "builder/engine_steps.h"
#include "builder/message_translator.h"
#include "cmdline/user_commands.h"
#include "builder/builder.h"
#include "project/three_word_text.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

namespace {

int32_t RebuildMark(const XmlNode* node) {
  int32_t mark = 0;
  node->GetAttributeInt("Rebuild", &mark);
  return mark;
}

// A mark on the element, or on any chain of groups directly above it, forces its command.
int32_t FindRebuildMark(const XmlNode* element) {
  int32_t mark = RebuildMark(element);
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
  FreeThreeWordText(&command_result);
  if (mark == 0 && out_of_date == 0) {
    command_result = MakeThreeWordText("");
    return &command_result;
  }
  if (mark != 0) full_rebuild = 1;
  if (CommandForElement(element) == 0) pending_command.clear();
  command_result = MakeThreeWordText(pending_command);
  // Only the element's own mark: the marks of its groups cover its siblings too.
  if (element != nullptr) build::ClearRebuildMark(*this, element);
  return &command_result;
}

ThreeWordText* Builder::QueryCommand(XmlNode* element) {
  FreeThreeWordText(&command_result);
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
  std::string translated = Translate(text, length);
  if (raw_output != 0) {
    std::string raw = text != nullptr && length > 0 ? std::string(text, length) : std::string();
    WriteOutput(raw.c_str());
  } else {
    WriteOutput(translated.c_str());
  }
}

void Builder::Print(const char* format, ...) {
  if (composing_only) return;
  // Grows past the customary 1024 bytes: a memory summary is often longer, and a cut line
  // would lose its end.
  std::vector<char> buffer(1024);
  for (;;) {
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    if (length < 0) return;
    if (static_cast<size_t>(length) < buffer.size()) break;
    buffer.resize(static_cast<size_t>(length) + 1);
  }
  WriteOutput(buffer.data());
}

std::string Builder::Translate(const char* text, int32_t length) {
  if (length <= 0 || project_path.find('\\') == std::string::npos) return std::string();
  pravex::ToolMessages messages = pravex::TranslateToolOutput(text, length, project_folder);
  error_count += messages.errors;
  warning_count += messages.warnings;
  return messages.text;
}

void Builder::RunUserCommands(XmlNode* user_section, const char* key) {
  ::RunUserCommands(defaults, user_section, key);
}
