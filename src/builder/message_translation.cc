/*
 * Translates a tool's output against the project folder and adds its error and warning counts to
 * the build's totals.
 */
#include "builder/message_translation.h"

#include "builder/message_translator.h"

std::string MessageTranslation::Translate(const char* text, int32_t length) {
  if (length <= 0 || project_path_.find('\\') == std::string::npos) return std::string();
  pravex::ToolMessages messages = pravex::TranslateToolOutput(text, length, project_folder_);
  errors_ += messages.errors;
  warnings_ += messages.warnings;
  return messages.text;
}
