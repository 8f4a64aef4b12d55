# pravex_test(NAME name LABEL unit|e2e|ui SOURCES a_test.cc ... [LIBS ...])
# One test executable per folder, linked against pravex_core and GoogleTest.
function(pravex_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} pravex_core GTest::gtest GTest::gtest_main
                        GTest::gmock)
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL}
                       ENVIRONMENT "PRAVEX_BUILD_DIR=${CMAKE_BINARY_DIR}"
                       ENVIRONMENT_MODIFICATION "PRAVEX_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}"
                       DISCOVERY_TIMEOUT 30)
endfunction()
