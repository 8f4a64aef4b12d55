/*
 * Builds the settings sheet for one project-tree element. The constructor tells project, group and
 * file apart by the element's name and hands over to SetUpProject, SetUpGroup or SetUpFile. Those
 * look up the sections of the engine's active configuration, create any missing file-level section
 * through the engine, set each page up with the sections it edits and add it to the sheet. A
 * missing tool-chain section brings one notice and leaves the sheet without its tool pages.
 * OnInitDialog sets the title and adds the defaults button, whose handler OnDefaults resets only
 * the page in front.
 */
#include "ui/sheet/pravex_dlg.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "project/project_session.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"
#include "ui/framework/ui_services.h"

namespace {

constexpr char kProjectTitle[] = "SDCC for 8051 目标工程配置";
constexpr char kGroupTitle[] = "SDCC for 8051 目标文件组配置";
constexpr char kFileTitle[] = "SDCC for 8051 目标文件配置";

// Quoted("T", "x") gives T"x", the form of every sheet title.
std::string Quoted(const char* prefix, const char* text) {
  return std::string(prefix) + "\"" + text + "\"";
}

// Fills a new file-level section by copy, in the order the keys are given.
void WriteFileForm(ProjectSession& engine, XmlNode* section,
                   std::initializer_list<std::pair<const char*, const char*>> keys) {
  // A host that creates nothing leaves no section to fill.
  if (section == nullptr) return;
  // Attributes are set on a clone and the clone is passed to the engine's ReplaceNode, so the new
  // section's values go through the engine in the order listed.
  std::unique_ptr<XmlNode> copy(section->Clone());
  // If Clone yields nothing, the new section stays as the host created it.
  if (!copy) return;
  for (const auto& [key, value] : keys) copy->SetAttribute(key, value);
  engine.ReplaceNode(section, copy.get());
}

// The sections a group or file sheet reads from the active configuration.
bool HasFileToolChain(const XmlNode* configuration) {
  // Group and file pages need the output, list, compiler and assembler sections; the linker, debug
  // and user sections are required only by the project sheet.
  return configuration != nullptr && configuration->FindChild("SDCC_Output") &&
         configuration->FindChild("SDCC_List") && configuration->FindChild("SDCC_CParam") &&
         configuration->FindChild("SDCC_AsmParam");
}

}  // namespace

// Every page is constructed up front with the engine. A null element or an unknown element name
// leaves kind kNone, no pages and an empty title.
CPravexDlg::CPravexDlg(ProjectSession& engine, XmlNode* node, std::string caption)
    : PropertySheet(std::move(caption)),
      engine_(engine),
      c_param_page_(engine),
      asm_page_(engine),
      debug_page_(engine),
      link_page_(engine),
      list_page_(engine),
      output_page_(engine),
      target_page_(engine),
      user_page_(engine),
      file_cfg_page_(engine),
      device_page_(engine) {
  if (node == nullptr) return;
  if (node->NameIs(kProjectElement)) {
    SetUpProject(node);
  } else if (node->NameIs(kFilterElement)) {
    SetUpGroup(node);
  } else if (node->NameIs(kFileElement)) {
    SetUpFile(node);
  }
}

bool CPravexDlg::OnInitDialog() {
  // The base call comes first, so the window exists before its text and the extra button are set.
  bool result = PropertySheet::OnInitDialog();
  SetWindowText(title_);
  // The defaults button takes the OK button's size and row, moved to x 250.
  res::Rect rect = GetButtonRect(ui::kIdOk);
  rect.x = 250;
  SetExtraButton(kDefaultsButton, "默认值", rect, [this] { OnDefaults(); });
  return result;
}

bool CPravexDlg::PreTranslateMessage(const ui::Message& message) {
  // Enter and Esc would close the sheet from any field; only its buttons close it.
  if (message.kind == ui::MessageKind::kKeyDown &&
      (message.key == ui::kVkReturn || message.key == ui::kVkEscape)) {
    // Returning true consumes the key, so neither the sheet nor the focused field sees it.
    return true;
  }
  return PropertySheet::PreTranslateMessage(message);
}

void CPravexDlg::OnDefaults() {
  // Pages are matched by address. The device page, and a sheet without pages, fall through every
  // branch.
  ui::PropertyPage* active = GetActivePage();
  if (active == &target_page_) {
    target_page_.RestoreDefaults();
  } else if (active == &output_page_) {
    output_page_.RestoreDefaults();
  } else if (active == &list_page_) {
    list_page_.RestoreDefaults();
  } else if (active == &user_page_) {
    user_page_.RestoreDefaults();
  } else if (active == &c_param_page_) {
    c_param_page_.RestoreDefaults();
  } else if (active == &asm_page_) {
    asm_page_.RestoreDefaults();
  } else if (active == &link_page_) {
    link_page_.RestoreDefaults();
  } else if (active == &debug_page_) {
    debug_page_.RestoreDefaults();
  } else if (active == &file_cfg_page_) {
    file_cfg_page_.RestoreDefaults();
  }
  // The device page has no defaults.
}

void CPravexDlg::ReportWrongToolChain() {
  ui::CurrentUiServices().MessageBox("请选择正确的编译工具链！", "提示", ui::MessageButtons::kOk,
                                     ui::MessageIcon::kNone);
}

// Trace: Item0 "B51" gives "8052", since only its first character counts, and "S..." gives "8051".
// "R..." gives "1write" when RGF is non-empty and another configuration follows this one, "i2c"
// when RGF is non-empty and none follows, and "RS232" when RGF is empty or missing. Any other
// first character, a missing Item0 or no DeviceProperties give an empty name.
std::string CPravexDlg::DefaultOutputName(XmlNode* configuration) const {
  std::string name;
  if (XmlNode* device = configuration->FindChild("DeviceProperties")) {
    const char* item = device->GetAttribute("Item0");
    // A missing Item0 is mapped to 'E', which no case handles, so the name stays empty.
    switch (item != nullptr ? item[0] : 'E') {
      case 'B': name = "8052"; break;
      case 'S': name = "8051"; break;
      case 'R': {
        const char* rgf = configuration->GetAttribute("RGF");
        if (rgf != nullptr && rgf[0] != '\0') {
          name = configuration->next_sibling() != nullptr ? "1write" : "i2c";
        } else {
          name = "RS232";
        }
        break;
      }
      default: break;
    }
  }
  // The configuration's grandparent is the project; its Name, when present, replaces any name
  // chosen above.
  if (XmlNode* parent = configuration->parent()) {
    if (XmlNode* project = parent->parent()) {
      if (const char* project_name = project->GetAttribute("Name")) name = project_name;
    }
  }
  return name;
}

void CPravexDlg::SetUpProject(XmlNode* project) {
  kind_ = Kind::kProject;
  // The engine's root and the title are set before the checks, so even a refused project keeps its
  // title.
  engine_.project_root = project;
  title_ = Quoted(kProjectTitle, engine_.active_configuration_name.c_str());
  XmlNode* configuration = engine_.ActiveConfiguration();
  if (configuration == nullptr) {
    ReportWrongToolChain();
    return;
  }
  XmlNode* output = configuration->FindChild("SDCC_Output");
  XmlNode* list = configuration->FindChild("SDCC_List");
  XmlNode* c_param = configuration->FindChild("SDCC_CParam");
  XmlNode* linker = configuration->FindChild("SDCC_Linker");
  XmlNode* asm_param = configuration->FindChild("SDCC_AsmParam");
  XmlNode* debug = configuration->FindChild("SDCC_Debug");
  XmlNode* user = configuration->FindChild("SDCC_User");
  // Any one of the seven sections missing brings one notice and no pages.
  if (!output || !list || !c_param || !linker || !asm_param || !debug || !user) {
    ReportWrongToolChain();
    return;
  }
  // The device page edits its own clone of the whole configuration, while the other pages get the
  // live sections.
  device_page_.SetUp(configuration->Clone());
  target_page_.SetUp(configuration);
  output_page_.SetUp(output, DefaultOutputName(configuration));
  list_page_.SetUp(list);
  user_page_.SetUp(user);
  c_param_page_.SetUp(configuration, c_param, output, nullptr, true);
  asm_page_.SetUp(output, list, asm_param, nullptr, true);
  link_page_.SetUp(configuration, linker, output);
  debug_page_.SetUp(debug);
  // The add order is the tab order, with the device page first; the target page is then brought to
  // the front.
  for (ui::PropertyPage* page :
       std::initializer_list<ui::PropertyPage*>{&device_page_, &target_page_, &output_page_,
                                                &list_page_, &user_page_, &c_param_page_,
                                                &asm_page_, &link_page_, &debug_page_}) {
    AddPage(page);
  }
  SetActivePage(&target_page_);
}

XmlNode* CPravexDlg::FileConfigOf(XmlNode* element) {
  // An existing section is returned untouched. A new one is created through the engine and filled
  // by its defaults; a null result is checked by every caller.
  if (XmlNode* found = element->FindChild("SDCC_FileCfg")) return found;
  XmlNode* created = engine_.GetOrCreateChild(element, "SDCC_FileCfg");
  engine_.defaults.WriteFileBuild(created);
  return created;
}

XmlNode* CPravexDlg::CompilerSectionOf(XmlNode* element) {
  if (XmlNode* found = element->FindChild("SDCC_CParam")) return found;
  XmlNode* created = engine_.GetOrCreateChild(element, "SDCC_CParam");
  // A new section gets the file form: empty text keys, 4 then seven 2s for Opt, nine 2s for
  // Language and CStd 4, stored in that order.
  WriteFileForm(engine_, created, {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                                   {"Opt", "4,2,2,2,2,2,2,2"},
                                   {"Language", "2,2,2,2,2,2,2,2,2"}, {"CStd", "4"}});
  return created;
}

XmlNode* CPravexDlg::AssemblerSectionOf(XmlNode* element) {
  if (XmlNode* found = element->FindChild("SDCC_AsmParam")) return found;
  XmlNode* created = engine_.GetOrCreateChild(element, "SDCC_AsmParam");
  WriteFileForm(engine_, created, {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                                   {"Language", "2,2,2,2"}});
  return created;
}

void CPravexDlg::AddCompilerPage(XmlNode* element, XmlNode* configuration) {
  XmlNode* section = CompilerSectionOf(element);
  // No section, as when the host created none, means no compiler tab.
  if (section == nullptr) return;
  // The page gets the element, the live section, a clone as its working copy and the
  // configuration. False marks file level; project level passes true and no configuration.
  c_param_page_.SetUp(element, section, section->Clone(), configuration, false);
  AddPage(&c_param_page_);
}

void CPravexDlg::AddAssemblerPage(XmlNode* element, XmlNode* configuration) {
  XmlNode* section = AssemblerSectionOf(element);
  if (section == nullptr) return;
  // The assembler page takes the clone first and the element second, unlike the compiler page's
  // order.
  asm_page_.SetUp(section->Clone(), element, section, configuration, false);
  AddPage(&asm_page_);
}

void CPravexDlg::SetUpGroup(XmlNode* group) {
  kind_ = Kind::kGroup;
  if (const char* name = group->GetAttribute("Name")) title_ = Quoted(kGroupTitle, name);
  XmlNode* configuration = engine_.ActiveConfiguration();
  // Checked before anything is created, so a group with a wrong tool chain gains no sections.
  if (!HasFileToolChain(configuration)) {
    ReportWrongToolChain();
    return;
  }
  XmlNode* file_cfg = FileConfigOf(group);
  if (file_cfg == nullptr) return;
  // Mode 0 marks a group; SetUpFile passes 1.
  file_cfg_page_.SetUp(configuration, group, file_cfg, 0);
  AddPage(&file_cfg_page_);
  // A group always gets both tool pages, whatever the types of its files.
  AddCompilerPage(group, configuration);
  AddAssemblerPage(group, configuration);
}

void CPravexDlg::SetUpFile(XmlNode* file) {
  kind_ = Kind::kFile;
  if (const char* path = file->GetAttribute("RelativePath")) title_ = Quoted(kFileTitle, path);
  XmlNode* configuration = engine_.ActiveConfiguration();
  // The properties tab comes before the tool-chain check: a file keeps it either way.
  XmlNode* file_cfg = FileConfigOf(file);
  if (file_cfg == nullptr) return;
  file_cfg_page_.SetUp(configuration, file, file_cfg, 1);
  AddPage(&file_cfg_page_);
  if (!HasFileToolChain(configuration)) {
    ReportWrongToolChain();
    return;
  }
  // type starts at 0, so a file without FileType gets only its properties tab. Types 1 and 3 get
  // the compiler page, 2 the assembler page, and anything else no tool page.
  int32_t type = 0;
  file->GetAttributeInt("FileType", &type);
  if (type == 1 || type == 3) {
    AddCompilerPage(file, configuration);
  } else if (type == 2) {
    AddAssemblerPage(file, configuration);
  }
}
