// The plug-in's C entry points as the host and the make library see them. Each one forwards to
// Engine() and lets no exception escape.
#pragma once

#include <cstdint>

#include "abi/export.h"
#include "abi/interface.h"

extern "C" {

// The only symbol the plug-in exports.
PRAVEX_EXPORT void** GetInterface(void);

// The debugger calls this through the debug block that PrepareDebug hands out.
int32_t PluginSourceLookup(const char* module, int32_t length, char* buffer, int32_t size);

}  // extern "C"
