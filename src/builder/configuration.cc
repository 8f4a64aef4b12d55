// The active configuration: its output names, the conversion of old configurations and the
// folders that follow its name.
#include <optional>
#include <string>

#include "abi/xml_node.h"
#include "builder/builder.h"
#include "os/file_system.h"
#include "project/project_layout.h"
#include "project/stored_paths.h"
#include "project/three_word_text.h"

namespace {

std::string Attribute(const XmlNode* node, const char* key) {
  return node ? node->GetAttributeText(key) : std::string();
}

// Replaces every occurrence of old_name when the first one starts at `position`; false when
// the text does not have that form.
bool ReplaceConfigurationName(std::string* text, const std::string& old_name,
                              const std::string& new_name, size_t position) {
  if (old_name.empty() || text->find(old_name) != position) return false;
  for (size_t at = text->find(old_name); at != std::string::npos;
       at = text->find(old_name, at + new_name.size())) {
    text->replace(at, old_name.size(), new_name);
  }
  return true;
}

// "a?b?" -> "a;b": the store separates folders by "?", the tools expect ";".
std::string PreferencePathList(const std::string& value) {
  std::string list = value;
  for (char& c : list) {
    if (c == '?') c = ';';
  }
  if (!list.empty() && list.back() == ';') list.pop_back();
  return list;
}

}  // namespace

Builder::Builder(Host* host, os::FileSystem* file_system) : ProjectSession(host, file_system) {}

Builder::~Builder() { FreeThreeWordText(&command_result); }

void Builder::ReadSearchPaths() {
  if (std::optional<std::string> include = read_preference("SDCCInclude")) {
    defaults.include_paths = PreferencePathList(*include);
  }
  if (std::optional<std::string> library = read_preference("SDCCLibrary")) {
    defaults.library_paths = PreferencePathList(*library);
  }
}

std::string Builder::ReadSourcePaths() {
  std::optional<std::string> source = read_preference ? read_preference("SDCCSource") : std::nullopt;
  return source ? PreferencePathList(*source) : std::string();
}

void Builder::ReloadOutputSettings() {
  cached_configuration = ActiveConfiguration();
  XmlNode* configuration = cached_configuration;
  if (configuration == nullptr) return;
  XmlNode* output = configuration->FindChild("SDCC_Output");
  XmlNode* list = configuration->FindChild("SDCC_List");
  if (output != nullptr && list != nullptr) {
    // The stored form is "0," followed by the folder, "\" and the base name.
    std::string out_name = Attribute(output, "OutName");
    std::string rest = out_name.size() > 2 ? out_name.substr(2) : std::string();
    std::string folder(PathFolder(rest));
    output_folder = folder.empty() ? project_folder : ResolveProjectPath(folder);
    output_file_name = PathFileName(rest);
    debug_file_name = output_file_name + ".cdb";
    intermediate_folder = ResolveProjectPath(Attribute(list, "Path"));
    output->GetAttributeInt("OutType", &output_type);
    if (output_type != 0) {
      output_file_name += ".lib";
    } else {
      int32_t format = output->GetAttributeInt("OutFormat", 0);
      output_file_name += format == 2 ? ".s19" : ".hex";
    }
    ReadSearchPaths();
    FillDependencies();
    return;
  }
  output_folder = intermediate_folder = ResolveProjectPath(".\\" + Attribute(configuration, "Name"));
  // Without SDCC_Output there is no OutType, which reads as 0; a library setting of the
  // previously selected configuration must not carry over.
  output_type = 0;
  const std::string_view name = PathFileName(project_path);
  const std::string_view stem_view = PathWithoutExtension(name);
  if (name.size() != project_path.size() && stem_view.size() != name.size()) {
    std::string stem(stem_view);
    debug_file_name = stem + ".cdb";
    output_file_name = stem + ".hex";
  }
}

int32_t Builder::CheckConfiguration() {
  XmlNode* configuration = ActiveConfiguration();
  if (configuration == nullptr) return 0;
  if (configuration->FindChild("SDCC_Output") != nullptr) return 1;
  int32_t answer = host().MessageBox(
      "您使用的是旧版本的工程配置或选择了其他工具链。是否进行转换？", "提示",
      HostButtons::kYesNo, HostIcon::kInformation);
  if (answer != kHostAnswerYes) return 0;
  // Convert the configuration that was found wanting, so that success means it is usable now.
  InitializeNode(configuration);
  configuration = ActiveConfiguration();
  return configuration != nullptr && configuration->FindChild("SDCC_Output") != nullptr ? 1 : 0;
}

void Builder::RenameConfigurationFolders(const std::string& new_name) {
  XmlNode* configuration = cached_configuration;
  if (configuration == nullptr) return;
  const std::string old_name = active_configuration_name;
  // Without a new name the values would lose their folder.
  if (new_name.empty() || new_name == old_name) return;
  fs->SetCurrentFolder(project_folder);
  const std::string folder = project_folder.empty() ? std::string() : project_folder + "\\";
  struct Target {
    const char* section;
    const char* key;
    size_t position;  // where the configuration's folder starts in the stored value
  };
  for (const Target& target : {Target{"SDCC_Output", "OutName", 4}, Target{"SDCC_List", "Path", 2}}) {
    XmlNode* section = configuration->FindChild(target.section);
    if (section == nullptr) continue;
    std::string value = Attribute(section, target.key);
    if (!ReplaceConfigurationName(&value, old_name, new_name, target.position)) continue;
    if (XmlNode* copy = section->Clone()) {
      copy->SetAttribute(target.key, value.c_str());
      ReplaceNode(section, copy);
      delete copy;
    }
    fs->Move(folder + old_name, folder + new_name);
  }
}
