# zorm_test_dir(NAME [LABEL label] LIBS lib...): every .cpp of the calling folder
# becomes one GoogleTest program NAME, whose tests are registered one by one with
# CTest. Tests find the built assets and the source tree through two definitions.
# Screen tests link zorm and zorm_sdl (and with them zorm_run) and include "GameHarness.h".
#
# Each test carries a label, so that `ctest -L LABEL` runs one kind: `screens`
# for programs that drive the game on a backend (they link zorm_sdl), `rules`
# for the others, unless LABEL names another kind (`lan`, `engine`, `hosts`).
# A test whose suite or name says Walk (a walk through several screens) is
# labelled `walks` instead.
function(zorm_test_dir name)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    if(zorm_sdl IN_LIST ARG_LIBS)
      set(ARG_LABEL screens)
    else()
      set(ARG_LABEL rules)
    endif()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # The game harness starts and stops the game as the programs do.
  if(zorm_sdl IN_LIST ARG_LIBS)
    list(APPEND ARG_LIBS zorm_run)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Screen tests share the game harness of tests/support, and run on the built assets.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_dependencies(${name} assets)
  target_compile_definitions(${name} PRIVATE
    ZORM_TEST_ASSETS="${ZORM_ASSETS_DIR}"
    ZORM_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZORM_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-*Walk*"
    PROPERTIES TIMEOUT 600 LABELS "${ARG_LABEL}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "*Walk*"
    PROPERTIES TIMEOUT 600 LABELS walks)
endfunction()
