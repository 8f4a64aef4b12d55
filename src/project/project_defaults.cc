/*
 * Writes the default settings records into a configuration's attributes and its SDCC_ sections,
 * and decides whether a file element carries settings of its own. Every write clones the live
 * node, fills the clone, hands both to the host's ReplaceNode and then deletes the clone, so only
 * the host changes its tree. FillConfiguration asks the host for each section in a fixed order and
 * writes it. UpdateLocalConfigure compares a file's sections with the per-file forms.
 * SetHostInitInfo must run first, because the output name, the target clock and the memory model
 * come from what it stores.
 */
#include "project/project_defaults.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "project/project_layout.h"
#include "project/stored_paths.h"
#include "abi/xml_node.h"

namespace {

// Device names are compared the way the device database spells them, regardless of case;
// ASCII folding keeps the result independent of the locale.
bool EqualsIgnoringCase(const char* a, const char* b) {
  // Both strings advance together. A shorter string meets its NUL against a letter and compares
  // unequal, so only equal lengths can match.
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a);
    unsigned char y = static_cast<unsigned char>(*b);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
    if (x == 0) return true;
  }
}

std::string NameOfParent(const XmlNode* section) {
  // The caller must already have checked that the section has a parent. A parent without a Name
  // attribute gives an empty name.
  const char* name = section->parent()->GetAttribute("Name");
  return name != nullptr ? name : "";
}

// The text between the last backslash and the last dot of the project file name.
std::string ProjectBaseName(const std::string& path) {
  // For C:\w\demo.prj the stem is demo. A file name without a dot gives unkown.
  const std::string_view file = PathFileName(path);
  const std::string_view stem = PathWithoutExtension(file);
  // The misspelling is what existing projects carry in their output names.
  if (stem.size() == file.size()) return "unkown";
  return std::string(stem);
}

// Edit by copy: the host owns the live node and takes the values over from the copy.
template <typename Fill>
void EditByCopy(Host* host, XmlNode* live, Fill fill) {
  if (host == nullptr || live == nullptr) return;
  // The plug-in always deletes the copy after the host has taken its values. A null host, a null
  // node or a failed clone leaves the tree as it was.
  XmlNode* copy = live->Clone();
  if (copy == nullptr) return;
  fill(copy);
  host->ReplaceNode(live, copy);
  delete copy;
}

std::string ValueOf(const XmlNode* section, const char* key) {
  // A missing attribute reads as empty text, so it equals an empty record value.
  const char* value = section->GetAttribute(key);
  return value != nullptr ? value : "";
}

// Keys the compiler and assembler sections share: Def, uDef, Inc and Misc are written first
// in both; the comparers also share Language, compared last.
template <typename Record>
void SetSharedKeys(XmlNode* copy, const Record& r) {
  copy->SetAttribute("Def", r.def.c_str());
  copy->SetAttribute("uDef", r.undef.c_str());
  copy->SetAttribute("Inc", r.inc.c_str());
  copy->SetAttribute("Misc", r.misc.c_str());
}

template <typename Record>
int SharedKeysDiffer(const XmlNode* section, const Record& record) {
  // Language is last in this list, and the first key that differs answers 1.
  const std::pair<const char*, const std::string*> keys[] = {
      {"Def", &record.def},   {"uDef", &record.undef},          {"Inc", &record.inc},
      {"Misc", &record.misc}, {"Language", &record.language},
  };
  for (const auto& [key, value] : keys) {
    if (ValueOf(section, key) != *value) return 1;
  }
  return 0;
}

}  // namespace

// These are the forms a file's own sections are compared against. A file whose sections still hold
// them does not count as locally configured on their account.
CompilerSettings CompilerSettings::FileForm() {
  CompilerSettings form;
  form.opt = "4,2,2,2,2,2,2,2";
  form.c_standard = "4";
  form.language = "2,2,2,2,2,2,2,2,2";
  return form;
}

AssemblerSettings AssemblerSettings::FileForm() {
  AssemblerSettings form;
  form.language = "2,2,2,2";
  return form;
}

ProjectDefaults::ProjectDefaults() = default;

void ProjectDefaults::SetHostInitInfo(const HostInitInfo* info) {
  if (info == nullptr) return;
  // The whole record is copied, but its pointer members still point at the host's data.
  host_info = *info;
  // The host's text need not outlive Initialize; new configurations are named from it later.
  project_path = info->project_path != nullptr ? info->project_path : "";
}

int ProjectDefaults::DeviceFamily() const {
  const DeviceRecord* device = host_info.device;
  if (device == nullptr) return 0;
  // A device record without a name counts as DS80C390, family 1. The DS80C400, DS80C410 and
  // DS80C420 are family 2, and any other name is 0.
  const char* name = device->name != nullptr ? device->name : "DS80C390";
  if (EqualsIgnoringCase(name, "DS80C390")) return 1;
  if (EqualsIgnoringCase(name, "DS80C400") || EqualsIgnoringCase(name, "DS80C410") ||
      EqualsIgnoringCase(name, "DS80C420")) {
    return 2;
  }
  return 0;
}

void ProjectDefaults::WriteTarget(Host* host, XmlNode* configuration,
                                  const TargetSettings* record) const {
  const TargetSettings& r = record != nullptr ? *record : target;
  // The DS80C390 family only runs the flat 24-bit model.
  int32_t dst_type = DeviceFamily() != 0 ? 3 : r.dst_type;
  // The host's clock is the device's; without one the record's clock keeps CLK readable.
  double clock = host_info.clock != nullptr ? *host_info.clock : r.clock;
  // With a clock of 11.0592, the %lf text is 11.059200.
  char clock_text[352];
  std::snprintf(clock_text, sizeof clock_text, "%lf", clock);
  EditByCopy(host, configuration, [&](XmlNode* copy) {
    copy->SetAttributeInt("DSTType", dst_type);
    copy->SetAttribute("CodeSTR", r.code_str.c_str());
    copy->SetAttribute("DataSTR", r.data_str.c_str());
    copy->SetAttribute("CLK", clock_text);
  });
}

void ProjectDefaults::WriteOutput(Host* host, XmlNode* section,
                                  const OutputSettings* record) const {
  if (section == nullptr || section->parent() == nullptr) return;
  const OutputSettings& r = record != nullptr ? *record : output;
  // For configuration Debug and project demo.prj this gives 0,.\Debug\demo.
  std::string out_name =
      "0,.\\" + NameOfParent(section) + "\\" + ProjectBaseName(project_path);
  EditByCopy(host, section, [&](XmlNode* copy) {
    copy->SetAttribute("OutName", out_name.c_str());
    copy->SetAttributeInt("OutType", r.out_type);
    copy->SetAttributeInt("DBGInfo", r.dbg_info);
    copy->SetAttributeInt("OutFormat", r.out_format);
  });
}

void ProjectDefaults::WriteList(Host* host, XmlNode* section, const ListSettings* record) const {
  if (section == nullptr || section->parent() == nullptr) return;
  const ListSettings& r = record != nullptr ? *record : list;
  // The listing path is the configuration's own folder, for example .\Debug.
  std::string path = ".\\" + NameOfParent(section);
  EditByCopy(host, section, [&](XmlNode* copy) {
    copy->SetAttribute("Path", path.c_str());
    copy->SetAttribute("Asm", r.asm_listing.c_str());
    copy->SetAttribute("CLan", r.c_listing.c_str());
    copy->SetAttribute("Link", r.link_listing.c_str());
  });
}

void ProjectDefaults::WriteUser(Host* host, XmlNode* section, const UserSettings* record) const {
  // Unlike the output and list writers, this needs no parent. A null section is stopped in
  // EditByCopy.
  const UserSettings& r = record != nullptr ? *record : user;
  EditByCopy(host, section, [&](XmlNode* copy) {
    copy->SetAttribute("BfC", r.before_compile.c_str());
    copy->SetAttribute("BfB", r.before_build.c_str());
    copy->SetAttribute("AfB", r.after_build.c_str());
    copy->SetAttributeInt("Beep", r.beep);
    copy->SetAttributeInt("SDebug", r.start_debug);
  });
}

void ProjectDefaults::WriteCompiler(Host* host, XmlNode* section,
                                    const CompilerSettings* record) const {
  const CompilerSettings& r = record != nullptr ? *record : compiler;
  EditByCopy(host, section, [&](XmlNode* copy) {
    // The shared keys are set first and Language last, the same order the assembler writer keeps.
    SetSharedKeys(copy, r);
    copy->SetAttribute("Opt", r.opt.c_str());
    copy->SetAttribute("CStd", r.c_standard.c_str());
    copy->SetAttribute("Language", r.language.c_str());
  });
}

void ProjectDefaults::WriteAssembler(Host* host, XmlNode* section,
                                     const AssemblerSettings* record) const {
  const AssemblerSettings& r = record != nullptr ? *record : assembler;
  EditByCopy(host, section, [&](XmlNode* copy) {
    SetSharedKeys(copy, r);
    copy->SetAttribute("Language", r.language.c_str());
  });
}

void ProjectDefaults::WriteLinker(Host* host, XmlNode* section,
                                  const LinkerSettings* record) const {
  const LinkerSettings& r = record != nullptr ? *record : linker;
  EditByCopy(host, section, [&](XmlNode* copy) {
    copy->SetAttributeInt("UseDef", r.use_def);
    copy->SetAttributeInt("Lib", r.lib);
    copy->SetAttribute("DWarm", r.dwarm.c_str());
    copy->SetAttribute("Ram", r.ram.c_str());
    copy->SetAttribute("Xstack", r.xstack.c_str());
    copy->SetAttribute("Data", r.data.c_str());
    copy->SetAttribute("Code", r.code.c_str());
    copy->SetAttribute("Seg", r.seg.c_str());
    copy->SetAttribute("Path", r.path.c_str());
    copy->SetAttribute("Misc", r.misc.c_str());
    copy->SetAttribute("LibFile", r.lib_file.c_str());
  });
}

void ProjectDefaults::WriteDebug(Host* host, XmlNode* section,
                                 const DebugSettings* record) const {
  const DebugSettings& r = record != nullptr ? *record : debug;
  EditByCopy(host, section, [&](XmlNode* copy) {
    copy->SetAttributeInt("DBGType", r.dbg_type);
    copy->SetAttribute("SWDbg", r.sw_dbg.c_str());
    copy->SetAttribute("HWDbg", r.hw_dbg.c_str());
  });
}

// This uses the stored host rather than a parameter, so it writes nothing while no host is set.
void ProjectDefaults::WriteFileBuild(XmlNode* section, const FileBuildSettings* record) const {
  const FileBuildSettings& r = record != nullptr ? *record : file_build;
  EditByCopy(host, section, [&](XmlNode* copy) {
    copy->SetAttributeInt("IncBld", r.inc_bld);
    copy->SetAttributeInt("UseLocl", r.use_locl);
  });
}

void ProjectDefaults::FillConfiguration(XmlNode* configuration) const {
  if (host == nullptr || configuration == nullptr) return;
  WriteTarget(host, configuration);
  // A section the host cannot give comes back null, and its writer then writes nothing.
  auto section = [&](const char* name) { return host->GetOrCreateChild(configuration, name); };
  // Created one after another so that the sections stand in this order under a new
  // configuration.
  WriteOutput(host, section("SDCC_Output"));
  WriteList(host, section("SDCC_List"));
  WriteUser(host, section("SDCC_User"));
  WriteCompiler(host, section("SDCC_CParam"));
  WriteAssembler(host, section("SDCC_AsmParam"));
  WriteLinker(host, section("SDCC_Linker"));
  WriteDebug(host, section("SDCC_Debug"));
}

int ProjectDefaults::CompilerDiffers(const XmlNode* section, const CompilerSettings& record,
                                     bool full_opt) {
  if (section == nullptr) return 0;
  // With full_opt the whole Opt text must match. Otherwise only the first character, the goal, is
  // compared: Opt 4,0,0,0,0,0,0,0 then matches the form 4,2,2,2,2,2,2,2, but it does not match
  // with full_opt.
  std::string opt = ValueOf(section, "Opt");
  if (full_opt) {
    if (opt != record.opt) return 1;
  } else {
    // Only the optimisation goal counts while the switches are disabled.
    char goal = opt.empty() ? '\0' : opt[0];
    char record_goal = record.opt.empty() ? '\0' : record.opt[0];
    if (goal != record_goal) return 1;
  }
  // CStd is checked before the shared keys. A null section counts as not differing.
  if (ValueOf(section, "CStd") != record.c_standard) return 1;
  return SharedKeysDiffer(section, record);
}

int ProjectDefaults::AssemblerDiffers(const XmlNode* section, const AssemblerSettings& record) {
  if (section == nullptr) return 0;
  return SharedKeysDiffer(section, record);
}

void ProjectDefaults::UpdateLocalConfigure(XmlNode* element, bool full_opt) const {
  // The project element itself never gets LocalConfigure.
  if (element == nullptr || element->NameIs(kProjectElement)) return;
  bool local = false;
  if (const XmlNode* file_cfg = element->FindChild("SDCC_FileCfg")) {
    // An IncBld other than 2 marks the file local, including a missing attribute, which reads as
    // 0. Without an SDCC_FileCfg child this check does not mark it.
    int32_t include = file_cfg->GetAttributeInt("IncBld", 0);
    local = include != 2;
  }
  // A differing compiler or assembler section also marks the file local. The result is written as
  // LocalConfigure 1 or 0.
  local |= CompilerDiffers(element->FindChild("SDCC_CParam"), CompilerSettings::FileForm(),
                           full_opt) != 0;
  local |= AssemblerDiffers(element->FindChild("SDCC_AsmParam"), AssemblerSettings::FileForm()) != 0;
  EditByCopy(host, element,
             [&](XmlNode* copy) { copy->SetAttributeInt("LocalConfigure", local ? 1 : 0); });
}
