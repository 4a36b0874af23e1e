# The product's editor after a steady 1 kHz tone, shown by the Windows host under wine (the DLL,
# wine's GDI and GDI+) and by the Linux host (the module, the stand-in's cairo), compared picture
# to picture: the spectrogram, the legend, the level slider and the band panels exactly, the
# native buttons' marks and edges included; their titles and the number fields by the text's ink
# rule. Masked: the spectrum curve (line rasterisers differ by a pixel). Twice: as the editor
# opens (bands off, the band picks disabled), and with band 1 on and the band pick on (a checked
# box, enabled radio buttons), after a run too short to fill the spectrogram the same way on both
# (its picture depends on when the idles come), which that run masks.
# -DNATIVE_HOST -DNATIVE_PLUGIN -DWINDOWS_HOST -DWINDOWS_PLUGIN -DCOMPARE -DOUT_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/EditorPictures.cmake)
set(compare_args --mask 308,62,370,302)
# The buttons' titles, right of their 13-pixel mark boxes (inside the push button's edge).
foreach(box 105,333,136,349 253,333,284,349 401,333,432,349 31,468,78,483 179,468,226,483 327,468,374,483
            27,494,204,510 376,494,436,510)
  list(APPEND compare_args --text ${box})
endforeach()
# The number fields, inside their borders.
foreach(box 17,453,77,466 81,453,137,466 165,453,225,466 229,453,285,466 313,453,373,466 377,453,433,466)
  list(APPEND compare_args --text ${box})
endforeach()
compare_editor_pictures(Sorvane "--demo;sine:1000;--rate;48000;--seconds;5" "${compare_args}"
  "the Windows picture of the editor differs from the Linux one (see above)")
compare_editor_pictures(Sorvane_picking "--demo;sine:1000;--rate;48000;--seconds;2;--param;6=1;--param;10=1"
  "${compare_args};--mask;42,62,298,302" "with band 1 on and the band pick on, the Windows picture differs from the Linux one (see above)")
