# sorvane_add_test(NAME SOURCES ... LIBS ...): one GoogleTest executable. Natively its cases are
# discovered one by one; in the Windows cross build the executable runs as one test under the
# cross-compiling emulator (wine).
function(sorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    # A test run under wine never waits on a message box.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT SORVANE_NO_MESSAGE_BOXES=1)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
