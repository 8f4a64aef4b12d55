// A library for the loader tests.
#include "abi/export.h"

extern "C" PRAVEX_EXPORT int PravexTestAnswer() { return 42; }
