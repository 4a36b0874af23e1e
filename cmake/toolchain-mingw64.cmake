# Cross build of the Windows x86-64 DLL with mingw-w64 (POSIX thread model); tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SORVANE_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SORVANE_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SORVANE_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${SORVANE_MINGW_HOST}-windres)
set(CMAKE_AR ${SORVANE_MINGW_HOST}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${SORVANE_MINGW_HOST}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Libraries and headers come from find roots only: the toolchain's own, after any given on the
# command line (cmake/WindowsDeps.cmake puts the cross-built dependencies first).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${SORVANE_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every binary carries libgcc, libstdc++ and winpthread inside: the DLL needs only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
