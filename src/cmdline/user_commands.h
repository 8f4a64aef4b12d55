// The user programs of SDCC_User run before compiling, before building and after building.
#pragma once

#include "project/project_defaults.h"

class XmlNode;

// Parses the key ("%d,<cmd>#%d,<cmd>"), announces and runs each enabled command through the
// host's RunProcess and writes its output or its failure through WriteOutput.
void RunUserCommands(const ProjectDefaults& defaults, const XmlNode* user_section, const char* key);
void RunBeforeCompileCommands(const ProjectDefaults& d, const XmlNode* user_section);  // "BfC"
void RunBeforeBuildCommands(const ProjectDefaults& d, const XmlNode* user_section);    // "BfB"
void RunAfterBuildCommands(const ProjectDefaults& d, const XmlNode* user_section);     // "AfB"

namespace cmdline {

// The command line handed to RunProcess for a user command text: quoted whole when the text
// names an existing file (a path with blanks), as typed otherwise, and at most 2047 bytes.
std::string UserCommandLine(const std::string& command);

}  // namespace cmdline
