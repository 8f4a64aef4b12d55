/*
 * Provides helpers that build XML project trees for tests. AddChild creates an element, sets its
 * attributes and appends it, and it underlies the rest. ProjectTree assembles a Debug
 * configuration with default sections under a single root. It keeps pointers to those sections so
 * a test can change them in place. The file-level section helpers start from values that defer to
 * the enclosing level, then set the caller's attributes.
 */
#include "testing/test_tree.h"

namespace {

XmlNode* WithAttributes(XmlNode* node, Attributes attributes) {
  // Attributes are set in the order listed.
  for (const auto& [key, value] : attributes) node->SetAttribute(key, value);
  return node;
}

}  // namespace

XmlNode* AddChild(XmlNode* parent, const char* name, Attributes attributes) {
  // A bare new: AppendChild hands the node to the parent, which owns it afterwards.
  XmlNode* child = new XmlNode(name);
  WithAttributes(child, attributes);
  parent->AppendChild(child);
  return child;
}

// root owns the whole tree; the pointer fields below point into it and stay valid only while root
// lives.
ProjectTree::ProjectTree() : root(std::make_unique<XmlNode>("HalvardProject")) {
  // The Configurations element is not kept, as only its Configuration child is reached later.
  XmlNode* configurations = AddChild(root.get(), "Configurations");
  configuration = AddChild(configurations, "Configuration",
                           {{"Name", "Debug"},
                            {"DSTType", "0"},
                            {"CodeSTR", "-1,-1#-1,-1#-1,-1"},
                            {"DataSTR", "-1,-1#-1,-1#-1,-1"}});
  output = AddChild(configuration, "SDCC_Output",
                    {{"OutName", "0,.\\Debug\\demo"}, {"OutType", "0"}, {"DBGInfo", "1"},
                     {"OutFormat", "1"}});
  list = AddChild(configuration, "SDCC_List",
                  {{"Path", ".\\Debug"}, {"Asm", "1,2,1,1,1"}, {"CLan", "0"}, {"Link", "0"}});
  cparam = AddChild(configuration, "SDCC_CParam",
                    {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                     {"Opt", "3,1,0,0,0,0,1,1"}, {"CStd", "1"},
                     {"Language", "0,0,0,0,0,0,0,0,0"}});
  asmparam = AddChild(configuration, "SDCC_AsmParam",
                      {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                       {"Language", "0,0,0,0"}});
  linker = AddChild(configuration, "SDCC_Linker",
                    {{"UseDef", "1"}, {"Lib", "0"}, {"Ram", "-1,-1,-1"}, {"Xstack", "-1,-1"},
                     {"Data", "-1,-1"}, {"Code", "-1,-1"}, {"DWarm", ""}, {"Seg", ","},
                     {"Path", ""}, {"Misc", ""}, {"LibFile", ""}});
  files = AddChild(root.get(), "Files");
}

// The caller's attributes are set after the deferring defaults, so a test can pass only the
// choices it wants to give a value.
XmlNode* AddFileCParam(XmlNode* parent, Attributes attributes) {
  XmlNode* section = AddChild(parent, "SDCC_CParam",
                              {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                               {"Opt", "4,2,2,2,2,2,2,2"}, {"CStd", "4"},
                               {"Language", "2,2,2,2,2,2,2,2,2"}});
  return WithAttributes(section, attributes);
}

// Built like AddFileCParam, with only the assembler's four language choices.
XmlNode* AddFileAsmParam(XmlNode* parent, Attributes attributes) {
  XmlNode* section = AddChild(parent, "SDCC_AsmParam",
                              {{"Def", ""}, {"uDef", ""}, {"Inc", ""}, {"Misc", ""},
                               {"Language", "2,2,2,2"}});
  return WithAttributes(section, attributes);
}
