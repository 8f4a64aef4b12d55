// The option text handed to the 8051 assembler (sdas8051 or asx8051).
#pragma once

#include <string>

#include "project/project_defaults.h"

class XmlNode;

// Build form: configuration given, start_or_list is the File being assembled, and the listing
// and debug choices come from the configuration's own sections.
// Page form: configuration null, start_or_list is the SDCC_List section, output_section the
// SDCC_Output section, and only own_asmparam is read.
std::string BuildAssemblerOptions(const ProjectDefaults& defaults, const XmlNode* output_section,
                                  const XmlNode* start_or_list, const XmlNode* own_asmparam,
                                  const XmlNode* configuration);
