# The product's editor after a steady 1 kHz tone, shown by the Windows host under wine (the DLL,
# wine's GDI and GDI+) and by the Linux host (the module, the stand-in's cairo), compared picture
# to picture: the spectrogram, the legend and the level slider exactly. Masked: the spectrum
# curve (line rasterisers differ by a pixel) and the band panels (native buttons and edit texts).
# -DNATIVE_HOST -DNATIVE_PLUGIN -DWINDOWS_HOST -DWINDOWS_PLUGIN -DCOMPARE -DOUT_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/EditorPictures.cmake)
set(run_args --demo sine:1000 --rate 48000 --seconds 5)
set(compare_args --mask 308,62,370,302 --mask 0,322,450,517)
compare_editor_pictures(Sorvane "${run_args}" "${compare_args}"
  "the Windows picture of the editor differs from the Linux one (see above)")
