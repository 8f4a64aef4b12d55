// Assembling one file through the host's process runner; the assembler writes its files
// beside the source, and they are moved where the build keeps them.
#pragma once

#include <string>

class BuildLog;
class DependencyScan;
class ProjectSession;
class XmlNode;

class AssembleStep {
 public:
  AssembleStep(const ProjectSession& session, const std::string& assembler_command,
               const std::string& object_folder, DependencyScan& scan, BuildLog& log)
      : session_(session), assembler_command_(assembler_command), object_folder_(object_folder),
        scan_(scan), log_(log) {}

  // The assembler's own output (untranslated); empty when nothing ran.
  std::string Run(XmlNode* file, XmlNode* configuration);

 private:
  const ProjectSession& session_;
  const std::string& assembler_command_;
  const std::string& object_folder_;
  DependencyScan& scan_;
  BuildLog& log_;
};
