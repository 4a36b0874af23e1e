# sorvane_add_test(NAME SOURCES ... LIBS ...): one GoogleTest executable. Natively its cases are
# discovered one by one; in the Windows cross build the executable runs as one test under the
# cross-compiling emulator (wine). An executable whose name holds "_threads" gets the label
# "threads", which the ThreadSanitizer stage selects.
function(sorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(labels "")
  if(name MATCHES "_threads")
    set(labels threads)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    # A test run under wine never waits on a message box.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT SORVANE_NO_MESSAGE_BOXES=1 LABELS "${labels}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
  endif()
endfunction()
