# Windows cross build: the static dependencies that scripts/build-windows-deps.sh installs into
# SORVANE_WINDOWS_DEPS_DIR (default <build tree>/deps); they are searched before the toolchain's.
if(NOT SORVANE_WINDOWS)
  return()
endif()
set(SORVANE_WINDOWS_DEPS_DIR ${PROJECT_BINARY_DIR}/deps CACHE PATH "Prefix of the cross-built dependencies")
if(NOT EXISTS ${SORVANE_WINDOWS_DEPS_DIR}/.complete)
  message(WARNING "No cross-built dependencies in ${SORVANE_WINDOWS_DEPS_DIR}; run scripts/build-windows-deps.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${SORVANE_WINDOWS_DEPS_DIR})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
list(PREPEND CMAKE_PREFIX_PATH ${SORVANE_WINDOWS_DEPS_DIR})
# pkg-config reads the cross-built packages only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${SORVANE_WINDOWS_DEPS_DIR}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# expat is linked statically: its header must not declare the functions as DLL imports.
add_compile_definitions(XML_STATIC)
