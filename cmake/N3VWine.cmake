# N3VWine.cmake - on this machine the Windows build's programs run under Wine: ctest starts them
# (test discovery too) through it, in a 32-bit prefix of the build tree's own, without Wine's own
# messages, and without the runtimes Wine offers to install into a new prefix (no display here).
# A build that names its own emulator, or runs on Windows, keeps it.
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
    return()
endif()
find_program(N3V_WINE wine REQUIRED)
set(N3V_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEARCH=win32 WINEPREFIX=${N3V_WINE_PREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d ${N3V_WINE})
