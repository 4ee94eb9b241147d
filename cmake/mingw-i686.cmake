# Cross build for 32-bit Windows with Debian's mingw-w64 (i686), the posix
# thread flavour that C++ threads need. scripts/build-windows.sh passes
# VALDRIN_WINDOWS_DEPS, the folder where it installed the static zlib, libpng
# and SDL2 it built for Windows; packages are looked for there and in the
# compiler's own folder, never among the build host's libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# SSE2, which every processor that runs Windows 8 or later has (Windows
# requires it), and the engine's picture composing needs to be fast: without
# it the blends run one pixel at a time. Floats then round as on 64-bit
# builds, not in the x87's wider registers.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
if(VALDRIN_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VALDRIN_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests built here run under Wine on the build host.
find_program(VALDRIN_WINE wine)
if(VALDRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VALDRIN_WINE})
endif()
