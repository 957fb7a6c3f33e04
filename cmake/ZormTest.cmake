# zorm_test_dir(NAME LIBS lib...): every .cpp of the calling folder becomes one
# GoogleTest program NAME, whose tests are registered one by one with CTest.
# Tests find the built assets and the source tree through two definitions.
# Screen tests link zorm and zorm_sdl and include "GameHarness.h".
function(zorm_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Screen tests share the game harness of tests/support, and run on the built assets.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_dependencies(${name} assets)
  target_compile_definitions(${name} PRIVATE
    ZORM_TEST_ASSETS="${ZORM_ASSETS_DIR}"
    ZORM_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZORM_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600)
endfunction()
