# cmake -DROOT=<tree> -P check_layering.cmake
# Fails when a folder's sources include a folder they must not know:
#   dsp/, signal_utils/   no plug-in code (plugin_core/, effect/), no editor/, no platform/
#   plugin_core/, editor/ nothing of the product (effect/)
#   platform/vst/         no framework (plugin_core/, editor/, effect/)
if(NOT ROOT)
  message(FATAL_ERROR "check_layering: ROOT not given")
endif()

set(rules
  "dsp" "plugin_core|effect|editor|platform"
  "signal_utils" "plugin_core|effect|editor|platform"
  "plugin_core" "effect"
  "editor" "effect"
  "platform/vst" "plugin_core|editor|effect")

set(crossings 0)
set(scanned 0)
while(rules)
  list(POP_FRONT rules folder forbidden)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.c" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "[<\"][^>\"]*" target "${line}")
      string(SUBSTRING "${target}" 1 -1 target)
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      message("${name} includes ${target}")
      math(EXPR crossings "${crossings} + 1")
    endforeach()
  endforeach()
endwhile()

if(scanned EQUAL 0)
  message(FATAL_ERROR "check_layering: no sources under ${ROOT}")
endif()
if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} include(s) cross the layering")
endif()
message("layering: ${scanned} files, no include crosses")
