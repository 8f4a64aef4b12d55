// Constants that differ between the POSIX and the Windows build of the plug-in.
#pragma once

namespace os {

// Appended to tool names.
#ifdef _WIN32
inline constexpr const char kExeSuffix[] = ".exe";
#else
inline constexpr const char kExeSuffix[] = "";
#endif

// The system error code the folder creation reports when the folder is already there.
inline constexpr int kErrorAlreadyExists = 183;

}  // namespace os
