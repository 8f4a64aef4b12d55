// The project's objects in link order, and the unique object name a new source receives.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ProjectSession;
class XmlNode;

// (absolute source path, object name) for a source; (path, path) for a library.
using ObjectList = std::vector<std::pair<std::string, std::string>>;

// Appends the objects of the files below element that take part in the build.
void CollectObjects(const ProjectSession& session, XmlNode* element, ObjectList* objects);

// x.rel, x@0.rel, ...: a name no File of the project has yet.
std::string UniqueObjectName(XmlNode* project_root, const std::string& source_path);
