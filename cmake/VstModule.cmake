# sorvane_add_vst_module(NAME SOURCES ... [LIBS ...]): a VST 2.x plug-in module NAME.so / NAME.dll
# in ${CMAKE_BINARY_DIR}/plugins. The entry points come from `vst_entry` (compiled into the module,
# so the linker cannot drop them); the module exports VSTPluginMain and MAIN and, on Linux, the
# interface through which a host drives its window stand-in; the Windows DLL links the compiler's
# run-time libraries statically.
set(SORVANE_VST_EXPORTS_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform/vst)

function(sorvane_add_vst_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES} $<TARGET_OBJECTS:vst_entry>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vst win32seam win32_dllmain)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
  if(SORVANE_WINDOWS)
    # win32_dllmain: DllMain keeps the module instance handle for the resource loaders.
    target_sources(${name} PRIVATE ${SORVANE_VST_EXPORTS_DIR}/exports.def)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    set(map ${SORVANE_VST_EXPORTS_DIR}/exports.map)
    target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()
