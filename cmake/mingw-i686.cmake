# mingw-i686.cmake - toolchain file for the 32-bit Windows build with MinGW-w64: the posix thread
# model (the win32 one has no std::mutex or std::thread), and a 64-bit time_t as on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(N3V_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${N3V_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${N3V_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${N3V_MINGW_TRIPLE}-windres)

# Without it mingw's i686 time_t is 32 bits, and dates after 2038 are lost.
set(CMAKE_C_FLAGS_INIT "-D__MINGW_USE_VC2005_COMPAT")
set(CMAKE_CXX_FLAGS_INIT "-D__MINGW_USE_VC2005_COMPAT")

set(CMAKE_FIND_ROOT_PATH /usr/${N3V_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
