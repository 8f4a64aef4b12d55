// TEMPORARY: the settings sheet's entry until src/ui/sheet provides it.
#include "plugin/build_engine.h"

int32_t BuildEngine::ShowSettings(XmlNode*) { return 0; }
