/*
 * Tests ProjectDefaults against a FakeHost and small in-memory project trees. The fixture gives
 * the defaults a host record with a clock and a device, plus a host to write through. Each test
 * then writes or fills sections and checks the attributes in set order, the host's replacement
 * count, the device family, the derived output name, the two comparers and the LocalConfigure
 * flag. Tests that change info_ or device_ after SetUp call SetHostInitInfo again, because the
 * defaults keep their own copy of the record.
 */
#include "project/project_defaults.h"
#include "plugin/slot_table_host.h"
#include "testing/engine_test_support.h"

#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "project/project_layout.h"
#include "abi/xml_node.h"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Returns the attributes as name/value pairs in attribute order, so the equality checks below also
// check the order in which the writers set their keys.
Attributes AttributesOf(const XmlNode* node) {
  Attributes result;
  for (XmlAttribute* a = node->FirstAttribute(); a != nullptr; a = node->NextAttribute(a)) {
    result.emplace_back(a->name.c_str(), a->value.c_str());
  }
  return result;
}

class ProjectDefaultsTest : public ::testing::Test {
 protected:
  // SetUp copies the record into defaults_ once; later edits to info_ are seen only after another
  // SetHostInitInfo call.
  void SetUp() override {
    info_.project_path = "Z:\\w\\demo.prj";
    info_.clock = &clock_;
    info_.device = &device_;
    defaults_.SetHostInitInfo(&info_);
    defaults_.host = &host_;
  }

  // Creates Configurations under root_ through the host on the first call, then appends a
  // Configuration with the given Name. The writers take the output folder from this Name, so
  // "Debug" gives ".\Debug\demo".
  XmlNode* NewConfiguration(const char* name) {
    XmlNode* configurations = host_.GetOrCreateChild(&root_, kConfigurationsElement);
    auto* configuration = new XmlNode(kConfigurationElement);
    configuration->SetAttribute("Name", name);
    configurations->AppendChild(configuration);
    return configuration;
  }

  FakeHost host_;
  // The host clock that CLK is taken from: 11.0592 is written as "11.059200", not the record's
  // 16.0.
  double clock_ = 11.0592;
  // AT89C51 is a family-0 device; tests overwrite the name to select other families.
  DeviceRecord device_{"Generic", "AT89C51", nullptr, nullptr, nullptr, nullptr, nullptr};
  HostInitInfo info_{};
  ProjectDefaults defaults_;
  XmlNode root_{kProjectElement};
};

// The file forms differ from the constructor defaults: every choice list is filled with 2, the
// first Opt field and CStd become 4, and all text keys are empty.
TEST_F(ProjectDefaultsTest, ConstructorAndFileForms) {
  ProjectDefaults fresh;
  EXPECT_EQ(0, fresh.target.dst_type);
  EXPECT_EQ(16.0, fresh.target.clock);
  EXPECT_EQ(1, fresh.output.out_format);
  EXPECT_EQ("1,2,1,1,1", fresh.list.asm_listing);
  EXPECT_EQ("3,1,0,0,0,0,1,1", fresh.compiler.opt);
  EXPECT_EQ(",", fresh.linker.seg);
  EXPECT_EQ("(),1,1", fresh.debug.hw_dbg);
  EXPECT_EQ(2, fresh.file_build.inc_bld);
  EXPECT_EQ(nullptr, fresh.host_info.device);
  EXPECT_EQ(nullptr, fresh.host);

  CompilerSettings c = CompilerSettings::FileForm();
  EXPECT_EQ("4,2,2,2,2,2,2,2", c.opt);
  EXPECT_EQ("4", c.c_standard);
  EXPECT_EQ("2,2,2,2,2,2,2,2,2", c.language);
  EXPECT_EQ("", c.def + c.undef + c.inc + c.misc);
  AssemblerSettings a = AssemblerSettings::FileForm();
  EXPECT_EQ("2,2,2,2", a.language);
  EXPECT_EQ("", a.def + a.undef + a.inc + a.misc);
}

// Clearing the host's buffer and repointing info_ after the copy still yields "demo" as the output
// name, because the defaults hold their own project path text.
TEST_F(ProjectDefaultsTest, HostRecordIsCopied) {
  char host_text[] = "Z:\\w\\demo.prj";
  info_.project_path = host_text;
  defaults_.SetHostInitInfo(&info_);
  info_.project_path = "Z:\\other.prj";
  host_text[0] = '\0';  // the host's text is gone once Initialize has returned
  XmlNode* output = host_.GetOrCreateChild(NewConfiguration("Debug"), "SDCC_Output");
  defaults_.WriteOutput(&host_, output);
  EXPECT_STREQ("0,.\\Debug\\demo", output->GetAttribute("OutName"));
  // A null record leaves the earlier copy in place, including its device pointer.
  defaults_.SetHostInitInfo(nullptr);
  EXPECT_EQ(&device_, defaults_.host_info.device);
}

// Matching ignores case but needs the whole name, so DS80C39 and DS80C430 give 0. A device with a
// null name gives 1, and no device at all gives 0.
TEST_F(ProjectDefaultsTest, DeviceFamily) {
  const std::pair<const char*, int> cases[] = {
      {"DS80C390", 1}, {"ds80c390", 1}, {"DS80C400", 2}, {"Ds80c410", 2}, {"DS80C420", 2},
      {"DS80C430", 0}, {"DS80C39", 0},  {"AT89C51", 0},  {"", 0},         {nullptr, 1},
  };
  for (const auto& [name, family] : cases) {
    device_.name = name;
    defaults_.SetHostInitInfo(&info_);
    EXPECT_EQ(family, defaults_.DeviceFamily()) << (name ? name : "null");
  }
  info_.device = nullptr;
  defaults_.SetHostInitInfo(&info_);
  EXPECT_EQ(0, defaults_.DeviceFamily());
}

// FillConfiguration keeps attributes that are already there, such as SIMCLK, ahead of the target
// keys it adds. It then appends the seven sections in a fixed order.
TEST_F(ProjectDefaultsTest, NewConfigurationGetsEverySectionInOrder) {
  XmlNode* configuration = NewConfiguration("Debug");
  configuration->SetAttribute("SIMCLK", "12.000000");
  defaults_.FillConfiguration(configuration);

  EXPECT_EQ((Attributes{{"Name", "Debug"},
                        {"SIMCLK", "12.000000"},
                        {"DSTType", "0"},
                        {"CodeSTR", "-1,-1#-1,-1#-1,-1"},
                        {"DataSTR", "-1,-1#-1,-1#-1,-1"},
                        {"CLK", "11.059200"}}),
            AttributesOf(configuration));

  // Keys appear in each writer's set order, not in field order. For example, Output writes OutName
  // first, List adds a Path built from the configuration Name, and Linker places DWarm right after
  // Lib.
  const std::pair<const char*, Attributes> sections[] = {
      {"SDCC_Output",
       {{"OutName", "0,.\\Debug\\demo"}, {"OutType", "0"}, {"DBGInfo", "1"}, {"OutFormat", "1"}}},
      {"SDCC_List", {{"Path", ".\\Debug"}, {"Asm", "1,2,1,1,1"}, {"CLan", "0"}, {"Link", "0"}}},
      {"SDCC_User",
       {{"BfC", "0,<>#0,<>"}, {"BfB", "0,<>#0,<>"}, {"AfB", "0,<>#0,<>"}, {"Beep", "1"},
        {"SDebug", "0"}}},
      {"SDCC_CParam",
       {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""}, {"Opt", "3,1,0,0,0,0,1,1"},
        {"CStd", "1"}, {"Language", "0,0,0,0,0,0,0,0,0"}}},
      {"SDCC_AsmParam",
       {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""}, {"Language", "0,0,0,0"}}},
      {"SDCC_Linker",
       {{"UseDef", "1"}, {"Lib", "0"}, {"DWarm", ""}, {"Ram", "-1,-1,-1"}, {"Xstack", "-1,-1"},
        {"Data", "-1,-1"}, {"Code", "-1,-1"}, {"Seg", ","}, {"Path", ""}, {"Misc", ""},
        {"LibFile", ""}}},
      {"SDCC_Debug", {{"DBGType", "1"}, {"SWDbg", "1,1"}, {"HWDbg", "(),1,1"}}},
  };
  XmlNode* child = configuration->first_child();
  for (const auto& [name, attributes] : sections) {
    ASSERT_NE(nullptr, child) << name;
    EXPECT_STREQ(name, child->NameText());
    EXPECT_EQ(attributes, AttributesOf(child)) << name;
    child = child->next_sibling();
  }
  EXPECT_EQ(nullptr, child);
  // Eight replacements: one for the target keys on the configuration and one for each of the seven
  // sections.
  EXPECT_EQ(8, host_.replacements);
}

// OutName is "0," then ".\<configuration name>\" then the file's base name with only its last
// extension removed, so "my.demo.prj" gives "my.demo". A file part with no dot (a dot in a folder
// name does not count) or a null path gives the fallback name in the table.
TEST_F(ProjectDefaultsTest, OutputNameFromProjectPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"Z:\\w\\demo.prj", "0,.\\Rel\\demo"},
      {"Z:\\w\\demo", "0,.\\Rel\\unkown"},
      {"Z:\\w.d\\demo", "0,.\\Rel\\unkown"},
      {"Z:\\w\\my.demo.prj", "0,.\\Rel\\my.demo"},
      {"demo.prj", "0,.\\Rel\\demo"},
      {nullptr, "0,.\\Rel\\unkown"},
  };
  for (const auto& [path, out_name] : cases) {
    info_.project_path = path;
    defaults_.SetHostInitInfo(&info_);
    // The section is appended under a Configuration named Rel because WriteOutput reads the folder
    // from its parent's Name.
    XmlNode configuration(kConfigurationElement);
    configuration.SetAttribute("Name", "Rel");
    auto* section = new XmlNode("SDCC_Output");
    configuration.AppendChild(section);
    defaults_.WriteOutput(&host_, section);
    EXPECT_STREQ(out_name, section->GetAttribute("OutName")) << (path ? path : "null");
  }
}

// Output and List sections with no parent configuration stay empty, since both derive values from
// the parent's Name.
TEST_F(ProjectDefaultsTest, WritersThatNeedAParentOrAHostDoNothingWithout) {
  XmlNode output("SDCC_Output");
  XmlNode listing("SDCC_List");
  defaults_.WriteOutput(&host_, &output);
  defaults_.WriteList(&host_, &listing);
  EXPECT_EQ(nullptr, output.FirstAttribute());
  EXPECT_EQ(nullptr, listing.FirstAttribute());

  XmlNode configuration(kConfigurationElement);
  defaults_.WriteTarget(nullptr, &configuration);
  defaults_.WriteTarget(&host_, nullptr);
  // A host built on a table of null slots cannot reach ReplaceNode or GetOrCreateChild, so nothing
  // is written and FillConfiguration creates no section.
  void* empty_table[kPluginTableSize] = {};
  SlotTableHost empty_host(empty_table);
  defaults_.WriteTarget(&empty_host, &configuration);
  defaults_.host = &empty_host;
  defaults_.FillConfiguration(&configuration);
  EXPECT_EQ(nullptr, configuration.FirstAttribute());
  EXPECT_EQ(nullptr, configuration.first_child());
  // host_ saw no replacement, because every write above either did nothing or went through
  // empty_host.
  EXPECT_EQ(0, host_.replacements);
}

// DSTType and CLK are not always copied from the record: the device family and the presence of the
// host's clock decide what is written.
TEST_F(ProjectDefaultsTest, TargetSpecialValues) {
  TargetSettings record;
  record.dst_type = 2;
  record.clock = 24.0;
  record.code_str = "0,0x8000#-1,-1#-1,-1";

  XmlNode plain(kConfigurationElement);
  defaults_.WriteTarget(&host_, &plain, &record);
  EXPECT_STREQ("2", plain.GetAttribute("DSTType"));
  EXPECT_STREQ("0,0x8000#-1,-1#-1,-1", plain.GetAttribute("CodeSTR"));
  // The host's clock wins over the record's 24.0 while the host supplies one.
  EXPECT_STREQ("11.059200", plain.GetAttribute("CLK"));

  device_.name = "DS80C400";
  info_.clock = nullptr;
  defaults_.SetHostInitInfo(&info_);
  XmlNode flat(kConfigurationElement);
  defaults_.WriteTarget(&host_, &flat, &record);
  // With dst_type 2, a family-2 device gets 3 written.
  EXPECT_STREQ("3", flat.GetAttribute("DSTType"));
  // Without the host's clock the record's clock is written rather than reading freed memory.
  EXPECT_STREQ("24.000000", flat.GetAttribute("CLK"));
}

// WriteFileBuild needs no host: existing keys are updated where they stand, unknown keys are kept,
// and missing keys are appended, so IncBld lands after Extra.
TEST_F(ProjectDefaultsTest, SectionWritersKeepExistingKeysInPlace) {
  XmlNode section("SDCC_FileCfg");
  section.SetAttribute("UseLocl", "1");
  section.SetAttribute("Extra", "x");
  defaults_.WriteFileBuild(&section);
  EXPECT_EQ((Attributes{{"UseLocl", "2"}, {"Extra", "x"}, {"IncBld", "2"}}),
            AttributesOf(&section));
  // Aggregate order: inc_bld 0, use_locl 1.
  FileBuildSettings record{0, 1};
  defaults_.WriteFileBuild(&section, &record);
  EXPECT_STREQ("0", section.GetAttribute("IncBld"));
  EXPECT_STREQ("1", section.GetAttribute("UseLocl"));
}

// Writing a record and comparing against that same record must give 0, both for the constructor
// defaults and for the file form.
TEST_F(ProjectDefaultsTest, Comparers) {
  XmlNode c("SDCC_CParam");
  defaults_.WriteCompiler(&host_, &c, nullptr);
  EXPECT_EQ(0, ProjectDefaults::CompilerDiffers(&c, defaults_.compiler, true));
  CompilerSettings form = CompilerSettings::FileForm();
  defaults_.WriteCompiler(&host_, &c, &form);
  EXPECT_EQ(0, ProjectDefaults::CompilerDiffers(&c, form, true));

  // Without full_opt only the first Opt field is compared: "4,1,…" matches the form's "4,2,…" but
  // differs under full_opt. A changed first field ("0,…") differs either way.
  c.SetAttribute("Opt", "4,1,0,0,0,0,1,1");
  EXPECT_EQ(0, ProjectDefaults::CompilerDiffers(&c, form, false));
  EXPECT_EQ(1, ProjectDefaults::CompilerDiffers(&c, form, true));
  c.SetAttribute("Opt", "0,2,2,2,2,2,2,2");
  EXPECT_EQ(1, ProjectDefaults::CompilerDiffers(&c, form, false));
  c.SetAttribute("Opt", form.opt.c_str());

  // Every other key compares in full; a missing key reads as the empty text.
  for (const char* key : {"CStd", "Def", "uDef", "Inc", "Misc", "Language"}) {
    XmlNode copy("SDCC_CParam");
    defaults_.WriteCompiler(&host_, &copy, &form);
    // The trailing space shows the comparison is exact text with no trimming.
    copy.SetAttribute(key, "2 ");
    EXPECT_EQ(1, ProjectDefaults::CompilerDiffers(&copy, form, false)) << key;
  }
  // Absent text keys read as empty and so match the form's empty Def, uDef, Inc and Misc. An Opt
  // of "4" matches on its first field only.
  XmlNode sparse("SDCC_CParam");
  sparse.SetAttribute("Opt", "4");
  sparse.SetAttribute("CStd", "4");
  sparse.SetAttribute("Language", "2,2,2,2,2,2,2,2,2");
  EXPECT_EQ(0, ProjectDefaults::CompilerDiffers(&sparse, form, false));
  EXPECT_EQ(1, ProjectDefaults::CompilerDiffers(&sparse, form, true));
  XmlNode bare("SDCC_CParam");
  // A section with no keys differs, because an empty Opt, CStd and Language do not match the form.
  EXPECT_EQ(1, ProjectDefaults::CompilerDiffers(&bare, form, false));

  AssemblerSettings asm_form = AssemblerSettings::FileForm();
  for (const char* key : {"Def", "uDef", "Inc", "Misc", "Language"}) {
    XmlNode a("SDCC_AsmParam");
    defaults_.WriteAssembler(&host_, &a, &asm_form);
    EXPECT_EQ(0, ProjectDefaults::AssemblerDiffers(&a, asm_form));
    a.SetAttribute(key, "1");
    EXPECT_EQ(1, ProjectDefaults::AssemblerDiffers(&a, asm_form)) << key;
  }
}

// The flag becomes 1 when the element's own IncBld is 0 or 1, or when its compiler or assembler
// section differs from the file form. It becomes 0 when none of these holds, including when there
// are no sections at all. full_opt is passed on to the compiler comparison.
TEST_F(ProjectDefaultsTest, LocalConfigure) {
  struct Case {
    const char* inc_bld;  // null: no SDCC_FileCfg
    const char* opt;      // null: no SDCC_CParam
    const char* asm_def;  // null: no SDCC_AsmParam
    bool full_opt;
    const char* local;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false, "0"},
      {"2", "4,2,2,2,2,2,2,2", "", false, "0"},
      {"0", "4,2,2,2,2,2,2,2", "", false, "1"},
      {"1", "4,2,2,2,2,2,2,2", "", false, "1"},
      {"2", "4,1,0,0,0,0,1,1", "", false, "0"},
      {"2", "4,1,0,0,0,0,1,1", "", true, "1"},
      {"2", "3,2,2,2,2,2,2,2", "", false, "1"},
      {"2", "4,2,2,2,2,2,2,2", "X", false, "1"},
      {nullptr, nullptr, "X", false, "1"},
  };
  for (const Case& c : cases) {
    XmlNode file(kFileElement);
    // Preset to 1 so that the "0" results prove the attribute is rewritten rather than left alone.
    file.SetAttribute("LocalConfigure", "1");
    if (c.inc_bld != nullptr) {
      auto* cfg = new XmlNode("SDCC_FileCfg");
      cfg->SetAttribute("IncBld", c.inc_bld);
      cfg->SetAttribute("UseLocl", "2");
      file.AppendChild(cfg);
    }
    if (c.opt != nullptr) {
      auto* cparam = new XmlNode("SDCC_CParam");
      CompilerSettings form = CompilerSettings::FileForm();
      form.opt = c.opt;
      defaults_.WriteCompiler(&host_, cparam, &form);
      file.AppendChild(cparam);
    }
    if (c.asm_def != nullptr) {
      auto* aparam = new XmlNode("SDCC_AsmParam");
      AssemblerSettings form = AssemblerSettings::FileForm();
      form.def = c.asm_def;
      defaults_.WriteAssembler(&host_, aparam, &form);
      file.AppendChild(aparam);
    }
    defaults_.UpdateLocalConfigure(&file, c.full_opt);
    EXPECT_STREQ(c.local, file.GetAttribute("LocalConfigure"))
        << (c.inc_bld ? c.inc_bld : "-") << " " << (c.opt ? c.opt : "-") << " " << c.full_opt;
  }

  // Only File and Filter elements are updated, so a project root whose IncBld is 0 still gets no
  // LocalConfigure.
  XmlNode project(kProjectElement);
  auto* cfg = new XmlNode("SDCC_FileCfg");
  cfg->SetAttribute("IncBld", "0");
  project.AppendChild(cfg);
  defaults_.UpdateLocalConfigure(&project, false);
  EXPECT_EQ(nullptr, project.GetAttribute("LocalConfigure"));
}

}  // namespace
