// Deleting what a build of the active configuration produced, and nothing the project lists.
#pragma once

#include <functional>
#include <string>

#include "builder/output_layout.h"

class ProjectSession;

class CleanStep {
 public:
  CleanStep(const ProjectSession& session, const OutputLayout& layout)
      : session_(session), layout_(layout) {}

  void Run();

 private:
  using Remove = std::function<void(const std::string&)>;
  using InIntermediate = std::function<std::string(const std::string&)>;
  void RemoveLinkerCompanions(const Remove& remove, const InIntermediate& in_intermediate);

  const ProjectSession& session_;
  const OutputLayout& layout_;
};
