// What the build steps and the settings pages share about the open project: the host, the
// settings defaults, the project's paths and its active configuration, and the change level
// the settings sheet reports back.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "project/host.h"
#include "project/project_defaults.h"

class XmlNode;
namespace os {
class FileSystem;
}

class ProjectSession {
 public:
  ProjectSession(Host* host, os::FileSystem* file_system);
  virtual ~ProjectSession() = default;
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;

  XmlNode* ActiveConfiguration() const;
  // Project folder with its trailing "\" ("" when the project path has no "\").
  std::string ProjectFolderWithSeparator() const;
  std::string ResolveProjectPath(const std::string& path) const;
  std::string MakeRelativePath(const std::string& path) const;
  // Keeps the most far-reaching change a settings sheet made (1 reaches furthest).
  void NoteChangeLevel(int32_t level);

  // The host's services.
  Host& host() const { return *host_; }
  void ReplaceNode(XmlNode* live, XmlNode* copy) const { host_->ReplaceNode(live, copy); }
  XmlNode* GetOrCreateChild(XmlNode* parent, const char* name) const {
    return host_->GetOrCreateChild(parent, name);
  }
  void WriteOutput(const char* text) const { host_->WriteOutput(text); }
  int32_t RunProcess(const std::string& command, const std::string& folder, char* buffer,
                     int32_t size, int32_t* length) const {
    return host_->RunProcess(command.c_str(), folder.c_str(), buffer, size, length);
  }

  ProjectDefaults defaults;
  os::FileSystem* fs;  // the real file system unless a test swaps it

  std::string project_folder;  // without trailing "\"
  std::string project_path;
  std::string host_folder;     // with trailing "\"
  std::string active_configuration_name;
  XmlNode* project_root = nullptr;
  XmlNode* cached_configuration = nullptr;
  int32_t change_level = 0;
  // HostInitInfo field 1, kept when non-zero; the debug drivers are handed it.
  int32_t host_value1 = 0;
  // Debug driver library name in lower case to its settings text: the host hands them over
  // (RegisterName) and the debug page changes them.
  std::map<std::string, std::string> names;

 private:
  Host* host_;
};
