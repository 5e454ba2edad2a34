# N3VWindowsDependencies.cmake - ICU, SQLite and GoogleTest of the Windows build, built for it by
# scripts/setup-windows into prefixes of their own, under the target names the Linux build uses,
# and the runtime DLLs that every program and module here needs beside it.
set(N3V_WINDOWS_ICU "" CACHE PATH "ICU built for Windows (prefix)")
set(N3V_WINDOWS_SQLITE "" CACHE PATH "SQLite built for Windows (prefix)")
set(N3V_WINDOWS_GTEST "" CACHE PATH "GoogleTest built for Windows (prefix)")
foreach(prefix N3V_WINDOWS_ICU N3V_WINDOWS_SQLITE N3V_WINDOWS_GTEST)
    if(NOT IS_DIRECTORY "${${prefix}}")
        message(FATAL_ERROR "${prefix} names no folder: configure the Windows build through scripts/setup-windows")
    endif()
endforeach()

add_library(PkgConfig::ICU INTERFACE IMPORTED)
target_include_directories(PkgConfig::ICU INTERFACE ${N3V_WINDOWS_ICU}/include)
target_link_libraries(PkgConfig::ICU INTERFACE
    ${N3V_WINDOWS_ICU}/lib/libicuin.dll.a ${N3V_WINDOWS_ICU}/lib/libicuuc.dll.a)

add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE ${N3V_WINDOWS_SQLITE}/include)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${N3V_WINDOWS_SQLITE}/lib/libsqlite3.dll.a)

find_package(Threads REQUIRED)
find_package(GTest CONFIG REQUIRED PATHS ${N3V_WINDOWS_GTEST} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# The DLLs the modules import that are not Windows' own: the compiler's runtime and the libraries
# above, copied into the program folder, where Windows looks first for what a module imports.
set(N3V_RUNTIME_DLLS "")
foreach(name libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND N3V_RUNTIME_DLLS ${dll})
endforeach()
file(GLOB icu_dlls ${N3V_WINDOWS_ICU}/bin/icu*.dll)
list(APPEND N3V_RUNTIME_DLLS ${icu_dlls} ${N3V_WINDOWS_SQLITE}/bin/sqlite3.dll)
foreach(dll ${N3V_RUNTIME_DLLS})
    if(NOT IS_ABSOLUTE ${dll} OR NOT EXISTS ${dll})
        message(FATAL_ERROR "runtime DLL not found: ${dll}")
    endif()
endforeach()
add_custom_target(n3v_runtime_dlls ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${N3V_RUNTIME_DLLS} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMENT "Copying the runtime DLLs beside the programs"
    VERBATIM)

# Its programs run under Wine here, ctest's and the test discovery's among them.
include(N3VWine)
