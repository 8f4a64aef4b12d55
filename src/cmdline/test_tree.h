// Small project trees for the option builder tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "abi/xml_node.h"

namespace cmdline_test {

using Keys = std::initializer_list<std::pair<const char*, const char*>>;

// Appends a child with the given attributes to parent and returns it (owned by parent).
inline XmlNode* Add(XmlNode* parent, const char* name, Keys keys = {}) {
  auto* node = new XmlNode(name);
  for (const auto& [key, value] : keys) node->SetAttribute(key, value);
  parent->AppendChild(node);
  return node;
}

// HalvardProject with a Configuration holding the default sections and a Files element.
struct Project {
  // root owns the whole tree. The raw pointers below point into it and stay valid only while this
  // Project exists.
  std::unique_ptr<XmlNode> root = std::make_unique<XmlNode>("HalvardProject");
  XmlNode* configuration;
  XmlNode* cparam;
  XmlNode* asmparam;
  XmlNode* output;
  XmlNode* list;
  XmlNode* linker;
  XmlNode* files;

  Project() {
    XmlNode* configurations = Add(root.get(), "Configurations");
    // Each range text holds three unset start,length pairs, so the target memory layout adds no
    // switch until a test sets one.
    configuration = Add(configurations, "Configuration",
                        {{"Name", "Debug"},
                         {"DSTType", "0"},
                         {"CodeSTR", "-1,-1#-1,-1#-1,-1"},
                         {"DataSTR", "-1,-1#-1,-1#-1,-1"}});
    // OutType 0 with DBGInfo 1 is what gives the builders their --debug and --out-fmt-ihx switches
    // in the tests.
    output = Add(configuration, "SDCC_Output",
                 {{"OutName", "0,.\\Debug\\demo"}, {"OutType", "0"}, {"DBGInfo", "1"},
                  {"OutFormat", "1"}});
    list = Add(configuration, "SDCC_List",
               {{"Path", ".\\Debug"}, {"Asm", "1,2,1,1,1"}, {"CLan", "0"}, {"Link", "0"}});
    // Project-level values: goal 3 (every optimisation off), CStd 1 (--std-sdcc89) and all nine
    // language flags clear.
    cparam = Add(configuration, "SDCC_CParam",
                 {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                  {"Opt", "3,1,0,0,0,0,1,1"}, {"CStd", "1"}, {"Language", "0,0,0,0,0,0,0,0,0"}});
    asmparam = Add(configuration, "SDCC_AsmParam",
                   {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""}, {"Language", "0,0,0,0"}});
    // UseDef 1 selects the configuration's range texts for the memory layout, and Seg "," names no
    // segment.
    linker = Add(configuration, "SDCC_Linker",
                 {{"UseDef", "1"}, {"Lib", "0"}, {"Ram", "-1,-1,-1"}, {"Xstack", "-1,-1"},
                  {"Data", "-1,-1"}, {"Code", "-1,-1"}, {"DWarm", ""}, {"Seg", ","},
                  {"Path", ""}, {"Misc", ""}, {"LibFile", ""}});
    // Files sits beside Configurations under the root, not inside the configuration.
    files = Add(root.get(), "Files");
  }
};

// A compiler section in file form (every choice inherits).
inline XmlNode* AddFileCParam(XmlNode* parent, Keys keys = {}) {
  // These file-form values defer to outer levels: goal 4, flag and language fields 2, and CStd 4.
  XmlNode* section = Add(parent, "SDCC_CParam",
                         {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                          {"Opt", "4,2,2,2,2,2,2,2"}, {"CStd", "4"},
                          {"Language", "2,2,2,2,2,2,2,2,2"}});
  // The given keys are applied after the defaults, so they replace them.
  for (const auto& [key, value] : keys) section->SetAttribute(key, value);
  return section;
}

inline XmlNode* AddFileAsmParam(XmlNode* parent, Keys keys = {}) {
  // The four language fields are 2, the file form that defers to the project's assembler section.
  XmlNode* section = Add(parent, "SDCC_AsmParam",
                         {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                          {"Language", "2,2,2,2"}});
  for (const auto& [key, value] : keys) section->SetAttribute(key, value);
  return section;
}

}  // namespace cmdline_test
