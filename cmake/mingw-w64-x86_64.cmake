# Cross-compiles for 64-bit Windows with mingw-w64's POSIX-thread compilers (std::thread and
# friends need them). VIDARIUM_WINDOWS_PREFIX (cache variable or environment) names the folder
# the Windows builds of Qt, QCoro and QtKeychain are installed in (scripts/build-windows-deps).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VIDARIUM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VIDARIUM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VIDARIUM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VIDARIUM_MINGW_TRIPLE}-windres)

if(NOT VIDARIUM_WINDOWS_PREFIX AND DEFINED ENV{VIDARIUM_WINDOWS_PREFIX})
  set(VIDARIUM_WINDOWS_PREFIX "$ENV{VIDARIUM_WINDOWS_PREFIX}")
endif()
set(VIDARIUM_WINDOWS_PREFIX "${VIDARIUM_WINDOWS_PREFIX}" CACHE PATH "Windows builds of the libraries")
# try_compile projects see the same toolchain: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIDARIUM_WINDOWS_PREFIX)

# Libraries, headers and packages come only from the cross toolchain and the prefix, never from
# this system's own (a Linux Qt found by mistake would fail much later); programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${VIDARIUM_MINGW_TRIPLE})
if(VIDARIUM_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${VIDARIUM_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
