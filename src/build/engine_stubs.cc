// TEMPORARY: empty bodies for the build engine and the settings sheet so that the plug-in links
// before they land. The build-engine developer replaces this file with the real code.
#include <cstdarg>

#include "plugin/build_engine.h"

int32_t BuildEngine::ShowSettings(XmlNode*) {
  NoteChangeLevel(0);
  return change_level;
}

int32_t BuildEngine::Build(int32_t) { return 0; }
int32_t BuildEngine::CompileFile(XmlNode*) { return 0; }
void BuildEngine::Clean() {}
ThreeWordText* BuildEngine::FileCommand(XmlNode*, int32_t) { return nullptr; }
void BuildEngine::ToolOutput(const char*, int32_t) {}
void BuildEngine::Print(const char*, ...) {}
std::string BuildEngine::Translate(const char*, int32_t) { return std::string(); }
int32_t BuildEngine::CommandForElement(XmlNode*) { return 0; }
int32_t BuildEngine::NeedsCompile(XmlNode*) { return 0; }
std::string BuildEngine::AssembleFile(XmlNode*) { return std::string(); }
void BuildEngine::PlaceOutputFiles() {}
int32_t BuildEngine::ShowMemorySummary(const std::string&) { return 0; }
void BuildEngine::ClearFilterMarks(XmlNode*) {}
std::string BuildEngine::ObjectFolder() const { return intermediate_folder; }
void BuildEngine::RunUserCommands(XmlNode*, const char*) {}

void BuildEngine::FillDependencies() {}
int32_t BuildEngine::ScanFile(const std::string&) { return 0; }
int32_t BuildEngine::HeadersNewerThan(const std::string&, int64_t) { return 0; }
int32_t BuildEngine::LookupFile(const char*, char*, int32_t, int32_t) { return 0; }
int32_t BuildEngine::LookupInclude(char*, int32_t, int32_t) { return 0; }
int32_t BuildEngine::LookupSource(char*, int32_t, int32_t) { return 0; }
