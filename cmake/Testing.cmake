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
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# sorvane_add_output_test(NAME EXIT status MATCHES regex COMMAND program [args...]): a test judged
# by its output that also fails unless the program exits with the given status (CTest alone
# ignores the status once a pass expression is set, so a crash after the expected line would
# pass). A target as the program runs as add_test runs it: under the cross-compiling emulator in
# the Windows build.
function(sorvane_add_output_test name)
  cmake_parse_arguments(ARG "" "EXIT;MATCHES" "COMMAND" ${ARGN})
  list(POP_FRONT ARG_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
    if(CMAKE_CROSSCOMPILING)
      set(program ${CMAKE_CROSSCOMPILING_EMULATOR} ${program})
    endif()
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DEXPECTED_EXIT=${ARG_EXIT} -P ${PROJECT_SOURCE_DIR}/cmake/RunExpectingExit.cmake
            -- ${program} ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${ARG_MATCHES}"
    FAIL_REGULAR_EXPRESSION "unexpected exit status")
endfunction()
