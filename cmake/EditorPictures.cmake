# For test scripts run with -P: shows an editor with the Linux host and with the Windows host
# under wine, the same run arguments for both, then compares the two pictures with COMPARE and
# its options; a failed run or a difference fails the script. The pictures are
# OUT_DIR/<prefix>_linux.png and OUT_DIR/<prefix>_windows.png.
# Needs -DNATIVE_HOST -DNATIVE_PLUGIN -DWINDOWS_HOST -DWINDOWS_PLUGIN -DCOMPARE -DOUT_DIR.
function(compare_editor_pictures prefix run_args compare_args difference_message)
  execute_process(COMMAND ${NATIVE_HOST} editor ${NATIVE_PLUGIN} ${run_args} --out ${OUT_DIR}/${prefix}_linux.png
    RESULT_VARIABLE native_rc)
  execute_process(COMMAND wine ${WINDOWS_HOST} editor ${WINDOWS_PLUGIN} ${run_args} --out ${OUT_DIR}/${prefix}_windows.png
    RESULT_VARIABLE windows_rc)
  if(NOT native_rc EQUAL 0 OR NOT windows_rc EQUAL 0)
    message(FATAL_ERROR "editor runs failed: Linux ${native_rc}, Windows ${windows_rc}")
  endif()
  execute_process(COMMAND ${COMPARE} ${OUT_DIR}/${prefix}_linux.png ${OUT_DIR}/${prefix}_windows.png ${compare_args}
    RESULT_VARIABLE compare_rc)
  if(NOT compare_rc EQUAL 0)
    message(FATAL_ERROR "${difference_message}")
  endif()
endfunction()
