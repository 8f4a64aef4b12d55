# Helpers for the host stand-ins. Each stand-in is a shared library of its own, loaded by
# file name like the real host's; it never links the plug-in's code, only the lowest layers
# (the shared element type and the platform layer).
include_guard(GLOBAL)

# pravex_stand_in(NAME target OUTPUT_NAME name DIRECTORY dir SOURCES ... [LIBS ...])
# A shared library "<dir>/<name>.so" (".dll" on Windows) exporting only what its sources mark visible.
function(pravex_stand_in)
  cmake_parse_arguments(S "" "NAME;OUTPUT_NAME;DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_library(${S_NAME} SHARED ${S_SOURCES})
  set_target_properties(${S_NAME} PROPERTIES PREFIX "" OUTPUT_NAME ${S_OUTPUT_NAME}
                        LIBRARY_OUTPUT_DIRECTORY ${S_DIRECTORY}
                        RUNTIME_OUTPUT_DIRECTORY ${S_DIRECTORY})
  target_link_libraries(${S_NAME} PRIVATE ${S_LIBS} pravex_os pravex_abi ${CMAKE_DL_LIBS})
  target_link_options(${S_NAME} PRIVATE -Wl,--no-undefined)
endfunction()

# pravex_host_test(NAME name LABEL label SOURCES ... LIBS ...)
# A test of the host side. Unlike pravex_test it does not link the plug-in's code: the host
# reaches the plug-in through its export only.
function(pravex_host_test)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} pravex_test_support GTest::gtest
                        GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL}
                       ENVIRONMENT "PRAVEX_BUILD_DIR=${CMAKE_BINARY_DIR}"
                       ENVIRONMENT_MODIFICATION "PRAVEX_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}"
                       DISCOVERY_TIMEOUT 30)
endfunction()
