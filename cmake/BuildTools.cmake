# Build-time programs run on the build machine. A native build makes them itself (into
# tools/bin of its tree); a cross build imports them from a native build tree given by
# SORVANE_NATIVE_BUILD_DIR.
set(SORVANE_BUILD_TOOLS_DIR ${PROJECT_BINARY_DIR}/tools/bin)
if(CMAKE_CROSSCOMPILING)
  set(SORVANE_NATIVE_BUILD_DIR "" CACHE PATH "Native build tree that holds the build-time programs")
  if(NOT SORVANE_NATIVE_BUILD_DIR)
    message(FATAL_ERROR "A cross build needs -DSORVANE_NATIVE_BUILD_DIR=<native build tree>")
  endif()
endif()

# sorvane_build_tool(NAME SOURCES ... [LIBS ...]): a program that runs during the build.
# Use it in custom commands as $<TARGET_FILE:NAME> through sorvane_build_tool_command(VAR NAME).
function(sorvane_build_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
      IMPORTED_LOCATION ${SORVANE_NATIVE_BUILD_DIR}/tools/bin/${name})
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SORVANE_BUILD_TOOLS_DIR})
  endif()
endfunction()
