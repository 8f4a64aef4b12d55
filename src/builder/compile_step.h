// Compiling one C or C++ file: its command and whether it is out of date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class BuildLog;
class DependencyScan;
class ProjectSession;
class XmlNode;

class CompileStep {
 public:
  // composing: only the command is wanted; no user program, no scan, no change of folder.
  CompileStep(const ProjectSession& session, const std::string& compiler_command,
              const std::string& object_folder, DependencyScan& scan, BuildLog& log,
              bool composing = false)
      : session_(session), compiler_command_(compiler_command), object_folder_(object_folder),
        scan_(scan), log_(log), composing_(composing) {}

  // The whole command line, or nothing for a file that cannot be compiled.
  std::optional<std::string> Command(XmlNode* file, XmlNode* configuration);
  // 1 when the object is missing or older than the source or one of its headers.
  int32_t NeedsCompile(XmlNode* file);

 private:
  const ProjectSession& session_;
  const std::string& compiler_command_;
  const std::string& object_folder_;
  DependencyScan& scan_;
  BuildLog& log_;
  bool composing_;
};
