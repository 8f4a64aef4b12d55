// The option text of the link step, which sdcc performs as the linker driver.
#pragma once

#include <string>

#include "project/project_defaults.h"

class XmlNode;

// Any pointer may be null; the switches that need it are then left out.
std::string BuildLinkerOptions(const ProjectDefaults& defaults, const XmlNode* configuration,
                               const XmlNode* linker, const XmlNode* output);

// "a|b" or "a;b" -> --lib-path switches.
std::string LibraryFolderSwitches(const std::string& list);

// Blank-separated warning numbers -> --disable-warning switches.
std::string WarningSwitches(const std::string& dwarm);

// Each piece of the list becomes prefix"piece".
std::string SplitList(const std::string& list, const std::string& prefix, char separator);
