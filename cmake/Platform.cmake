# SORVANE_WINDOWS: the mingw-w64 cross build of the DLL; otherwise the native Linux build.
if(WIN32)
  set(SORVANE_WINDOWS ON)
  set(SORVANE_PLATFORM_SUFFIX win32)
else()
  set(SORVANE_WINDOWS OFF)
  set(SORVANE_PLATFORM_SUFFIX posix)
endif()
