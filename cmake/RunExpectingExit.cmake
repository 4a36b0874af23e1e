# Runs the command given after "--" with its output passed through, and prints
# "unexpected exit status <status>, expected <EXPECTED_EXIT>" when it ends otherwise (a crash
# included). Used by sorvane_add_output_test, whose FAIL_REGULAR_EXPRESSION matches that line.
#   cmake -DEXPECTED_EXIT=<status> -P RunExpectingExit.cmake -- <program> [args...]
set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    string(REPLACE ";" "\\;" argument "${CMAKE_ARGV${i}}")
    list(APPEND command "${argument}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "no command after --")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status STREQUAL "${EXPECTED_EXIT}")
  message("unexpected exit status ${status}, expected ${EXPECTED_EXIT}")
endif()
