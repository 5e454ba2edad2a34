# N3VDependencies.cmake - the installed i386 libraries (ICU, SQLite, libcrypt, Google Benchmark)
# and GoogleTest, built here with -m32 from the sources Debian installs. The Windows build has
# its own (N3VWindowsDependencies.cmake).
if(WIN32)
    include(N3VWindowsDependencies)
    return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBCRYPT REQUIRED IMPORTED_TARGET libcrypt)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
