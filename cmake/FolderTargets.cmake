# Sources of the current folder for this platform: every *.cpp, less the *_win32.cpp or
# *_posix.cpp variants of the other platform.
function(sorvane_folder_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(SORVANE_WINDOWS)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# sorvane_folder_library(NAME [LIBS ...]): the folder's static library from its sources.
function(sorvane_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  sorvane_folder_sources(sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# sorvane_folder_tests(PREFIX [LIBS ...] [RACE stem ...]): one test executable PREFIX_<stem> per
# *_test.cpp; the stems listed after RACE are race tests (see sorvane_add_test).
function(sorvane_folder_tests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS;RACE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test ${tests})
    get_filename_component(stem ${test} NAME_WE)
    set(race "")
    if(stem IN_LIST ARG_RACE)
      set(race RACE)
    endif()
    sorvane_add_test(${prefix}_${stem} ${race} SOURCES ${test} LIBS ${ARG_LIBS})
  endforeach()
endfunction()
