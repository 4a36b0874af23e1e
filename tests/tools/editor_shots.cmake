# The fixture's editor shown by the Windows host under wine (DLL, GDI+ and GDI of wine) and by
# the Linux host (the module's stand-in, cairo), after the same click, compared picture to
# picture: exact outside the display's text and the text field (whose native edit window, open
# after the last click, is each system's own and masked), the text by vsthost_shot_compare's
# ink rule.
# -DNATIVE_HOST -DNATIVE_PLUGIN -DWINDOWS_HOST -DWINDOWS_PLUGIN -DCOMPARE -DOUT_DIR
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/EditorPictures.cmake)
set(run_args --seconds 0.5 --param 0=0.1 --move 20,20 --click 70,20 --click 150,20 --click 165,45)
set(compare_args --text 10,36,130,54 --mask 140,36,190,54)
compare_editor_pictures(editor "${run_args}" "${compare_args}" "the Windows picture differs from the Linux one (see above)")
