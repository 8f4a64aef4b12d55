# pravex_test(NAME name LABEL unit|e2e|ui SOURCES a_test.cc ... [LIBS ...])
# One test executable per folder, linked against pravex_core, the test-only support and
# GoogleTest. Nothing when tests are turned off.
function(pravex_test)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} pravex_testing pravex_core GTest::gtest
                        GTest::gtest_main GTest::gmock)
  # The tool-chain tests need SDCC's Windows programs, which the Windows build has none of.
  if(WIN32 AND T_LABEL STREQUAL "e2e")
    set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL}
                       ENVIRONMENT "PRAVEX_BUILD_DIR=${CMAKE_BINARY_DIR}"
                       ENVIRONMENT_MODIFICATION "PRAVEX_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}"
                       DISCOVERY_TIMEOUT 30)
endfunction()

# pravex_layer(NAME folder SOURCES ... [LINKS lower layers ...])
# The product library of one src/ folder: its sources compiled once, its usage requirements
# taken only from the layers it names.
function(pravex_layer)
  cmake_parse_arguments(L "" "NAME" "SOURCES;LINKS" ${ARGN})
  string(REPLACE "/" "_" lib pravex_${L_NAME})
  add_library(${lib} OBJECT ${L_SOURCES})
  foreach(lower ${L_LINKS})
    string(REPLACE "/" "_" lower_lib pravex_${lower})
    target_link_libraries(${lib} PUBLIC ${lower_lib})
  endforeach()
endfunction()

# The layer check runs with every build: an include of a folder that is not below the
# including one fails it. Tests and the test-only support may include anything.
function(pravex_layer_check)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h
       ${CMAKE_SOURCE_DIR}/src/*.cc ${CMAKE_SOURCE_DIR}/host/*.h ${CMAKE_SOURCE_DIR}/host/*.cc)
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that includes follow the layers")
  add_custom_target(pravex_layer_check ALL DEPENDS ${stamp})
endfunction()
