// Loading the host's libraries and driver libraries by their Windows names.
#pragma once

#include <string>
#include <string_view>

namespace os {

// "Build\OrmMake.dll" loads "Build/OrmMake.so" relative to the current folder (never from the
// system's library search path). Null on failure.
void* LoadDynamicLibrary(std::string_view windows_name);
void* FindSymbol(void* library, const char* name);
void FreeDynamicLibrary(void* library);

// The full Windows-form path of the library (or program) whose code holds `address`, with
// links resolved; "" when no loaded module holds it.
std::string ModuleFileOf(const void* address);

// The running program's file, Windows form; "" when the system cannot tell.
std::string ProgramFile();

}  // namespace os
