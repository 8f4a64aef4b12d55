# Cross-builds the 32-bit Windows plug-in with Debian's mingw-w64 (posix thread model, so that
# std::thread and std::mutex exist) and runs what it builds under wine.
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(PRAVEX_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${PRAVEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PRAVEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PRAVEX_MINGW_TRIPLE}-windres)

# Libraries built for the target (GoogleTest) come from CMAKE_PREFIX_PATH; programs from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PRAVEX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The host loads the DLLs alone, so each carries its own C++ runtime instead of depending on
# libstdc++-6.dll, libgcc_s and libwinpthread-1.dll being beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
