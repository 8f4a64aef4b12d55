// The headers each source includes: filled from the project tree, refreshed by running the
// compiler in dependency mode, and asked for by the up-to-date tests.
#pragma once

#include <cstdint>
#include <string>

#include "builder/dependency_map.h"

class ProjectSession;
class XmlNode;

class DependencyScan {
 public:
  DependencyScan(const ProjectSession& session, const std::string& compiler_command,
                 DependencyMap& dependencies)
      : session_(session), compiler_command_(compiler_command), dependencies_(dependencies) {}

  // Adds the header lists the project file keeps under its sources.
  void Fill();
  // Runs the compiler on the source with the file's own options (file: its element, or null)
  // and records what it includes; 0 without a compiler section.
  int32_t Scan(const std::string& relative_path, XmlNode* file);
  // The same for the element the project lists with that path.
  int32_t Scan(const std::string& relative_path);
  // 1 when a recorded header of the source is as new as the object or newer.
  int32_t HeadersNewerThan(const std::string& source, int64_t object_time) const;

 private:
  const ProjectSession& session_;
  const std::string& compiler_command_;
  DependencyMap& dependencies_;
};
