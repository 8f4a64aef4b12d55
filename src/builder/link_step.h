// Composing the link or library command for the project root, and what becomes of the
// linker's files afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "builder/object_list.h"
#include "builder/output_layout.h"

class BuildLog;
class ProjectSession;
class XmlNode;

struct LinkTools {
  std::string linker_command, librarian_command;
  std::string toolchain_folder;  // the folder of the programs, without its trailing "\"
};

class LinkStep {
 public:
  // composing: only the command is wanted; the current folder stays as it is.
  LinkStep(const ProjectSession& session, const OutputLayout& layout, const LinkTools& tools,
           LinkProducts& produced, BuildLog& log, bool composing = false)
      : session_(session), layout_(layout), tools_(tools), produced_(produced), log_(log),
        composing_(composing) {}

  // The command; records in `produced` what a program's link will write.
  std::string Command(XmlNode* root, XmlNode* configuration);
  // What the last link command writes.
  std::string LinkedFile() const;
  // Moves the program and its debug file into the output folder.
  void PlaceOutputFiles();
  // After a failed link: nothing it left may pass for a program.
  void RemoveResults();

  const ObjectList& objects() const { return objects_; }

 private:
  std::string StackOptions(XmlNode* configuration) const;

  const ProjectSession& session_;
  const OutputLayout& layout_;
  const LinkTools& tools_;
  LinkProducts& produced_;
  BuildLog& log_;
  bool composing_;
  ObjectList objects_;
};
