// The defaults record from which new settings sections are filled, its section writers and the
// comparers behind the LocalConfigure flag.
#pragma once

#include <cstdint>
#include <string>

#include "abi/interface.h"
#include "project/host.h"

class XmlNode;

struct TargetSettings {
  int32_t dst_type = 0;
  double clock = 16.0;  // not written: CLK comes from the host's clock value
  std::string code_str = "-1,-1#-1,-1#-1,-1";
  std::string data_str = "-1,-1#-1,-1#-1,-1";
};

struct OutputSettings {
  int32_t out_type = 0;
  int32_t out_format = 1;
  int32_t dbg_info = 1;
  std::string out_name;  // the written default is computed from the project path
};

struct ListSettings {
  std::string asm_listing = "1,2,1,1,1";
  std::string c_listing = "0";
  std::string link_listing = "0";
};

struct UserSettings {
  std::string before_compile = "0,<>#0,<>";  // BfC
  std::string before_build = "0,<>#0,<>";    // BfB
  std::string after_build = "0,<>#0,<>";     // AfB
  int32_t beep = 1;
  int32_t start_debug = 0;  // SDebug
};

struct CompilerSettings {
  std::string def;
  std::string undef;  // uDef
  std::string inc;
  std::string misc;
  std::string opt = "3,1,0,0,0,0,1,1";
  std::string c_standard = "1";  // CStd
  std::string language = "0,0,0,0,0,0,0,0,0";
  // The form of File and Filter sections: every choice inherits.
  static CompilerSettings FileForm();
};

struct AssemblerSettings {
  std::string def;
  std::string undef;
  std::string inc;
  std::string misc;
  std::string language = "0,0,0,0";
  static AssemblerSettings FileForm();
};

struct LinkerSettings {
  int32_t use_def = 1;
  int32_t lib = 0;
  std::string ram = "-1,-1,-1";
  std::string xstack = "-1,-1";
  std::string data = "-1,-1";
  std::string code = "-1,-1";
  std::string dwarm;
  std::string seg = ",";
  std::string path;
  std::string misc;
  std::string lib_file;
};

struct DebugSettings {
  int32_t dbg_type = 1;
  std::string sw_dbg = "1,1";
  std::string hw_dbg = "(),1,1";
};

struct FileBuildSettings {
  int32_t inc_bld = 2;
  int32_t use_locl = 2;
};

class ProjectDefaults {
 public:
  ProjectDefaults();

  TargetSettings target;
  OutputSettings output;
  ListSettings list;
  UserSettings user;
  CompilerSettings compiler;
  AssemblerSettings assembler;
  LinkerSettings linker;
  DebugSettings debug;
  FileBuildSettings file_build;
  HostInitInfo host_info{};       // a copy of the host's record (its pointers stay the host's)
  std::string project_path;       // our own copy of the record's project path text
  Host* host = nullptr;           // reaches ReplaceNode and GetOrCreateChild
  std::string include_paths;      // tool-chain include folders, ";"-separated
  std::string library_paths;      // tool-chain library folders, ";"-separated

  void SetHostInitInfo(const HostInitInfo* info);
  // 0 plain 8051, 1 DS80C390, 2 DS80C400/410/420.
  int DeviceFamily() const;

  // Section writers: clone the live node, set every key in order, ReplaceNode, destroy the copy.
  // A null host or node does nothing; a null record means this object's own sub-record.
  void WriteTarget(Host* host, XmlNode* configuration, const TargetSettings* record = nullptr) const;
  void WriteOutput(Host* host, XmlNode* section, const OutputSettings* record = nullptr) const;
  void WriteList(Host* host, XmlNode* section, const ListSettings* record = nullptr) const;
  void WriteUser(Host* host, XmlNode* section, const UserSettings* record = nullptr) const;
  void WriteCompiler(Host* host, XmlNode* section, const CompilerSettings* record = nullptr) const;
  void WriteAssembler(Host* host, XmlNode* section, const AssemblerSettings* record = nullptr) const;
  void WriteLinker(Host* host, XmlNode* section, const LinkerSettings* record = nullptr) const;
  void WriteDebug(Host* host, XmlNode* section, const DebugSettings* record = nullptr) const;
  void WriteFileBuild(XmlNode* section, const FileBuildSettings* record = nullptr) const;

  // Writes the target keys and creates and fills the seven configuration sections.
  void FillConfiguration(XmlNode* configuration) const;

  // 1 when the section differs from the record, 0 when equal.
  static int CompilerDiffers(const XmlNode* section, const CompilerSettings& record, bool full_opt);
  static int AssemblerDiffers(const XmlNode* section, const AssemblerSettings& record);

  // Recomputes LocalConfigure on a File or Filter element and stores it through ReplaceNode.
  void UpdateLocalConfigure(XmlNode* element, bool full_opt) const;
};
