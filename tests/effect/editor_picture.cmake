# The product's editor after a steady 1 kHz tone, shown by the Windows host under wine (the DLL,
# wine's GDI and GDI+) and by the Linux host (the module, the stand-in's cairo), compared picture
# to picture: the spectrogram, the legend and the level slider exactly. Masked: the spectrum
# curve (line rasterisers differ by a pixel) and the band panels (native buttons and edit texts).
# -DNATIVE_HOST -DNATIVE_PLUGIN -DWINDOWS_HOST -DWINDOWS_PLUGIN -DCOMPARE -DOUT_DIR
set(run_args --demo sine:1000 --rate 48000 --seconds 5)
execute_process(COMMAND ${NATIVE_HOST} editor ${NATIVE_PLUGIN} ${run_args} --out ${OUT_DIR}/Sorvane_linux.png
  RESULT_VARIABLE native_rc)
execute_process(COMMAND wine ${WINDOWS_HOST} editor ${WINDOWS_PLUGIN} ${run_args} --out ${OUT_DIR}/Sorvane_windows.png
  RESULT_VARIABLE windows_rc)
if(NOT native_rc EQUAL 0 OR NOT windows_rc EQUAL 0)
  message(FATAL_ERROR "editor runs failed: Linux ${native_rc}, Windows ${windows_rc}")
endif()
execute_process(COMMAND ${COMPARE} ${OUT_DIR}/Sorvane_linux.png ${OUT_DIR}/Sorvane_windows.png
  --mask 308,62,370,302 --mask 0,322,450,517 RESULT_VARIABLE compare_rc)
if(NOT compare_rc EQUAL 0)
  message(FATAL_ERROR "the Windows picture of the editor differs from the Linux one (see above)")
endif()
