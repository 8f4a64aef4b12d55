// Constants that differ between the POSIX and the Windows build of the plug-in.
#pragma once

namespace os {

// Appended to tool names.
#ifdef _WIN32
inline constexpr const char kExeSuffix[] = ".exe";
#else
inline constexpr const char kExeSuffix[] = "";
#endif

// What the system's shared libraries end in: the file a "X.dll" name is loaded from is
// "X" followed by this.
#ifdef _WIN32
inline constexpr const char kLibrarySuffix[] = ".dll";
#else
inline constexpr const char kLibrarySuffix[] = ".so";
#endif

// The system error code the folder creation reports when the folder is already there.
inline constexpr int kErrorAlreadyExists = 183;

}  // namespace os
