# Helpers for the host stand-ins. Each stand-in is a shared library of its own, loaded by
# file name like the real host's; it never links pravex_core, so it compiles the few
# platform-layer sources it needs into itself.

set(PRAVEX_STAND_IN_OS_SOURCES
  ${CMAKE_SOURCE_DIR}/src/os/paths.cc
  ${CMAKE_SOURCE_DIR}/src/os/file_system.cc
  ${CMAKE_SOURCE_DIR}/src/os/posix/file_system_posix.cc
  ${CMAKE_SOURCE_DIR}/src/os/profile.cc
  ${CMAKE_SOURCE_DIR}/src/os/process.cc
  ${CMAKE_SOURCE_DIR}/src/os/posix/process_posix.cc)

# pravex_stand_in(NAME target OUTPUT_NAME name DIRECTORY dir SOURCES ...)
# A shared library "<dir>/<name>.so" exporting only what its sources mark visible.
function(pravex_stand_in)
  cmake_parse_arguments(S "" "NAME;OUTPUT_NAME;DIRECTORY" "SOURCES" ${ARGN})
  add_library(${S_NAME} SHARED ${S_SOURCES} ${PRAVEX_STAND_IN_OS_SOURCES})
  set_target_properties(${S_NAME} PROPERTIES PREFIX "" OUTPUT_NAME ${S_OUTPUT_NAME}
                        LIBRARY_OUTPUT_DIRECTORY ${S_DIRECTORY})
  target_link_libraries(${S_NAME} PRIVATE ${CMAKE_DL_LIBS})
  target_link_options(${S_NAME} PRIVATE -Wl,--no-undefined)
endfunction()
