# sorvane_add_test(NAME [RACE] SOURCES ... LIBS ...): one GoogleTest executable. Natively its
# cases are discovered one by one; in the Windows cross build the executable runs as one test
# under the cross-compiling emulator (wine). RACE: its cases run threads against each other; they
# carry the label "race" and the target race_tests builds them (scripts/build-tsan.sh).
function(sorvane_add_test name)
  cmake_parse_arguments(ARG "RACE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(labels "")
  if(ARG_RACE)
    set(labels race)
    if(NOT TARGET race_tests)
      add_custom_target(race_tests)
    endif()
    add_dependencies(race_tests ${name})
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    # A test run under wine never waits on a message box.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT SORVANE_NO_MESSAGE_BOXES=1 LABELS "${labels}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
  endif()
endfunction()
