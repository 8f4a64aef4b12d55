// A tool's output in the host's message form, its errors and warnings added to the build's.
#pragma once

#include <cstdint>
#include <string>

class MessageTranslation {
 public:
  // project_path decides whether output is translated at all: without a folder in it there
  // is nothing to resolve names against.
  MessageTranslation(const std::string& project_path, const std::string& project_folder,
                     int32_t& errors, int32_t& warnings)
      : project_path_(project_path), project_folder_(project_folder), errors_(errors),
        warnings_(warnings) {}

  std::string Translate(const char* text, int32_t length);

 private:
  const std::string& project_path_;
  const std::string& project_folder_;
  int32_t& errors_;
  int32_t& warnings_;
};
