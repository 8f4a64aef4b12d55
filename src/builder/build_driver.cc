// Build and rebuild of the whole project through the make library.
#include <optional>
#include <string>

#include "builder/engine_steps.h"
#include "cmdline/user_commands.h"
#include "os/file_system.h"
#include "builder/builder.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

namespace build {

bool ToolChainReady(const Builder& engine) {
  if (engine.tools_found != 0) return true;
  engine.host().MessageBox("没有找到编译连接工具，无法进行操作，请配置好后再进行!", "提示",
                           HostButtons::kOk, HostIcon::kNone);
  return false;
}

void ClearRebuildMark(const Builder& engine, XmlNode* node) {
  if (XmlNode* copy = node->Clone()) {
    copy->SetAttributeInt("Rebuild", 0);
    engine.ReplaceNode(node, copy);
    delete copy;
  }
}

}  // namespace build

void Builder::ClearFilterMarks(XmlNode* first) {
  for (XmlNode* node = first; node != nullptr; node = node->next_sibling()) {
    if (node->NameIs(kFilterElement)) build::ClearRebuildMark(*this, node);
    ClearFilterMarks(node->first_child());
  }
}

std::string Builder::LinkedFile() const {
  if (output_type == 1) return output_folder + "\\" + output_file_name;
  if (toolchain_generation == 3) return ObjectFolder() + "\\" + output_file_name;
  return produced_hex;
}

void Builder::RemoveLinkResults() {
  fs->Delete(LinkedFile());
  fs->Delete(output_folder + "\\" + output_file_name);
  if (output_type == 0 && toolchain_generation != 3) fs->Delete(produced_debug);
}

int32_t Builder::Build(int32_t rebuild) {
  if (rebuild != 0) Clean();
  full_rebuild = 0;
  fs->SetCurrentFolder(ProjectFolderWithSeparator());
  if (!build::ToolChainReady(*this)) return 0;
  XmlNode* configuration = ActiveConfiguration();
  if (configuration == nullptr) return 0;
  int32_t mark = 0;
  configuration->GetAttributeInt("Rebuild", &mark);
  if (mark != 0) full_rebuild = 1;
  if (CheckConfiguration() == 0) return 0;
  XmlNode* user = configuration->FindChild("SDCC_User");
  if (user == nullptr || configuration->FindChild("SDCC_Output") == nullptr) return 0;

  RunBeforeBuildCommands(defaults, user);
  if (!fs->Exists(output_folder)) fs->CreateFolder(output_folder);
  error_count = warning_count = 0;
  // The result line speaks of a link only when this build linked.
  link_flag = 0;
  Print("--------------------Configuration: %s - %s--------------------\r\n\r\n"
        "build target SDCC-%s ... \r\n",
        project_path.c_str(), active_configuration_name.c_str(),
        active_configuration_name.c_str());

  int32_t rebuild_all = rebuild != 0 || mark != 0 ? 1 : 0;
  auto make_build = SlotAs<MakeBuildFn>(make_table, kMakeBuild);
  int32_t made = make_build ? make_build(active_configuration_name.c_str(), rebuild_all) : 0;

  auto clear_marks = [&] {
    if (rebuild == 0) {
      XmlNode* configurations = project_root ? project_root->FindChild(kConfigurationsElement)
                                             : nullptr;
      XmlNode* file_list = configurations ? configurations->next_sibling() : nullptr;
      if (file_list != nullptr) ClearFilterMarks(file_list->first_child());
    }
    if (mark != 0) build::ClearRebuildMark(*this, configuration);
    if (full_rebuild != 0) ReplaceNode(configuration, configuration);
  };

  if (made == 0) {
    clear_marks();
    RunAfterBuildCommands(defaults, user);
    return 0;
  }
  // A link that reported errors, or whose file is not there, created nothing: its remains
  // must not pass for a program, and no line may say it was created.
  if (link_flag != 0 && (error_count != 0 || !fs->Exists(LinkedFile()))) {
    RemoveLinkResults();
    Print("Target not created\r\n");
    link_flag = 0;
    if (error_count == 0) error_count = 1;
  }
  if (link_flag == 0) {
    Print("\r\nresult: %d error(s), %d warning(s)", error_count, warning_count);
  } else {
    Print("\r\n%s created - %d error(s), %d warning(s)", output_file_name.c_str(), error_count,
          warning_count);
    if (error_count == 0 && output_type == 0) {
      PlaceOutputFiles();
      std::string memory = produced_stem + ".mem";
      if (fs->Exists(memory)) {
        ShowMemorySummary(memory);
      } else if (std::optional<std::string> found =
                     fs->FindFirst(intermediate_folder + "\\*.mem")) {
        ShowMemorySummary(intermediate_folder + "\\" + *found);
      }
    }
  }
  RunAfterBuildCommands(defaults, user);
  clear_marks();
  return error_count == 0 ? 1 : 0;
}
