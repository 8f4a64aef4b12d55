# Settings of the 32-bit Windows build (see cmake/mingw-i686.cmake). Its programs run under
# wine in a prefix of the build's own, with the locale that gives the ANSI code page 936.
set(PRAVEX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-run ${PRAVEX_WINE_PREFIX})

# The host's compiler does its floating-point arithmetic in SSE2 registers; with the x87's
# longer registers 24000000 * 0.000001 would come out below 24 and a 24 MHz clock as 23.
add_compile_options(-msse2 -mfpmath=sse)

# windows.h otherwise defines min and max as macros, which break std::min and std::max.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

find_program(PRAVEX_OBJDUMP NAMES ${PRAVEX_MINGW_TRIPLE}-objdump i686-w64-mingw32-objdump
             REQUIRED)

# pravex_check_exports(TARGET target EXPORTS name...)
# A test (needing no GoogleTest, so there with or without BUILD_TESTING) that reads the DLL's export table and wants exactly the given names, and that finds
# no import of the compiler's runtime DLLs (the host loads the DLL alone).
function(pravex_check_exports)
  cmake_parse_arguments(E "" "TARGET" "EXPORTS" ${ARGN})
  string(REPLACE ";" "," names "${E_EXPORTS}")
  add_test(NAME ${E_TARGET}_exports
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${PRAVEX_OBJDUMP} -DDLL=$<TARGET_FILE:${E_TARGET}>
                   -DEXPORTS=${names} -P ${CMAKE_SOURCE_DIR}/cmake/check_exports.cmake)
  set_tests_properties(${E_TARGET}_exports PROPERTIES LABELS unit)
endfunction()
