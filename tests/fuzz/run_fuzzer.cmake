# cmake -DFUZZER=<program> -DSEEDS=<seed folder> -DWORK=<folder> -P run_fuzzer.cmake
# Fuzzes for SORVANE_FUZZ_SECONDS (environment, default 15) from a fresh copy of the seeds in
# WORK/corpus; a failing input is kept as WORK/crash-... and the fuzzer's log as WORK/fuzz.log.
set(seconds 15)
if(DEFINED ENV{SORVANE_FUZZ_SECONDS})
  set(seconds $ENV{SORVANE_FUZZ_SECONDS})
endif()
file(REMOVE_RECURSE ${WORK})
file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${seconds} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/corpus
  ERROR_FILE ${WORK}/fuzz.log
  RESULT_VARIABLE status)
file(STRINGS ${WORK}/fuzz.log log)
list(FILTER log INCLUDE REGEX "^stat::number_of_executed_units")
message("${log}")
if(NOT status EQUAL 0)
  file(READ ${WORK}/fuzz.log report)
  string(LENGTH "${report}" length)
  if(length GREATER 6000)
    math(EXPR start "${length} - 6000")
    string(SUBSTRING "${report}" ${start} -1 report)
  endif()
  message(FATAL_ERROR "${report}\n${FUZZER} failed; the input is in ${WORK}, the log ${WORK}/fuzz.log")
endif()
