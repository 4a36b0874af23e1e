# The fixture's editor shown by the Windows host under wine (DLL, GDI+ and GDI of wine) and by
# the Linux host (the module's stand-in, cairo), after the same click, compared picture to
# picture: exact outside the display's text and the text field (whose native edit window, open
# after the last click, is each system's own and masked), the text by vsthost_shot_compare's
# ink rule.
# -DNATIVE_HOST -DNATIVE_PLUGIN -DWINDOWS_HOST -DWINDOWS_PLUGIN -DCOMPARE -DOUT_DIR
set(run_args --seconds 0.5 --param 0=0.1 --move 20,20 --click 70,20 --click 150,20 --click 165,45)
execute_process(COMMAND ${NATIVE_HOST} editor ${NATIVE_PLUGIN} ${run_args} --out ${OUT_DIR}/editor_linux.png
  RESULT_VARIABLE native_rc)
execute_process(COMMAND wine ${WINDOWS_HOST} editor ${WINDOWS_PLUGIN} ${run_args} --out ${OUT_DIR}/editor_windows.png
  RESULT_VARIABLE windows_rc)
if(NOT native_rc EQUAL 0 OR NOT windows_rc EQUAL 0)
  message(FATAL_ERROR "editor runs failed: Linux ${native_rc}, Windows ${windows_rc}")
endif()
execute_process(COMMAND ${COMPARE} ${OUT_DIR}/editor_linux.png ${OUT_DIR}/editor_windows.png
  --text 10,36,130,54 --mask 140,36,190,54 RESULT_VARIABLE compare_rc)
if(NOT compare_rc EQUAL 0)
  message(FATAL_ERROR "the Windows picture differs from the Linux one (see above)")
endif()
