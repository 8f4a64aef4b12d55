// The option text handed to sdcc for compiling one C file, resolved across the file, its
// groups and the configuration.
#pragma once

#include <cstdint>
#include <string>

#include "project/project_defaults.h"

class XmlNode;

// start: the element whose own compiler section comes first (a File in a build, the element
// being edited on the compiler page); own_cparam: that element's SDCC_CParam.
// output_section is read only when configuration is null. Each pointer may be null.
// goal, when given, receives the optimisation goal as resolved from the levels.
std::string BuildCompilerOptions(const ProjectDefaults& defaults, const XmlNode* start,
                                 const XmlNode* own_cparam, const XmlNode* output_section,
                                 const XmlNode* configuration, int32_t* goal = nullptr);

// "A B=2 " -> " -DA -DB=2".
std::string DefinitionSwitches(const std::string& gathered);

// The tool-chain include folders followed by the gathered ones ("a|b|") as -I"folder" switches.
std::string IncludeSwitches(const ProjectDefaults& defaults, const std::string& gathered);
