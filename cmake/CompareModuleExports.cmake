# CompareModuleExports.cmake - every module of the Windows build exports what its Linux build
# exports: the ELF dynamic symbols (nm) against the PE export table (objdump -p), module by module.
# Run as:
#   cmake -DLINUX_TREE=<build> -DWINDOWS_TREE=<build-windows> [-DNM=nm] [-DOBJDUMP=<pe objdump>]
#         -P CompareModuleExports.cmake
# A module is known by its file name without "lib" and extension, in any case (libtrdb_n3v.so is
# TRDB_N3V.dll), and by its folder where builds share a name (the logging library's). What an ELF
# module exports beyond its own marked symbols is left out: the instances of the standard
# library's templates that default visibility exports. Typeinfo objects and their names are left
# out on both sides: ELF exports them for types no module marks (an enum thrown as an
# exception), PE only with a marked class. The C runtime's FILE is _IO_FILE on Linux and _iobuf
# on Windows, in mangled names too.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PeExports.cmake)
if(NOT NM)
    set(NM nm)
endif()
if(NOT OBJDUMP)
    set(OBJDUMP i686-w64-mingw32-objdump)
endif()
foreach(tree LINUX_TREE WINDOWS_TREE)
    if(NOT IS_DIRECTORY "${${tree}}")
        message(FATAL_ERROR "${tree} names no build folder: ${${tree}}")
    endif()
endforeach()

# The runtime DLLs beside the Windows modules, which have no Linux build of ours.
set(runtime_dll "^(icu[a-z]+[0-9]+|sqlite3|libstdc\\+\\+-6|libgcc_s_[a-z0-9_-]+|libwinpthread-1)\\.dll$")

function(module_key file out)
    get_filename_component(name ${file} NAME_WE)
    string(TOLOWER "${name}" name)
    string(REGEX REPLACE "^lib" "" name "${name}")
    get_filename_component(folder ${file} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    if(file MATCHES "/testmodules/trlogger/")
        set(name "${folder}/${name}")
    endif()
    set(${out} ${name} PARENT_SCOPE)
endfunction()

function(elf_exports file out)
    execute_process(COMMAND ${NM} -D --defined-only --format=posix ${file}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${file}: ${NM} cannot read it")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    set(names "")
    foreach(line ${lines})
        string(REGEX REPLACE " .*" "" name "${line}")
        if(name MATCHES "^_Z(N|NK|ZN|ZNK|TV|GVZN)?(St|9__gnu_cxx)" OR name MATCHES "^_ZT[IS]")
            continue()
        endif()
        string(REPLACE "8_IO_FILE" "6_iobuf" name "${name}")
        list(APPEND names ${name})
    endforeach()
    list(SORT names)
    set(${out} "${names}" PARENT_SCOPE)
endfunction()


file(GLOB_RECURSE linux_modules ${LINUX_TREE}/lib/*.so ${LINUX_TREE}/testmodules/*.so)
file(GLOB_RECURSE windows_modules ${WINDOWS_TREE}/bin/*.dll ${WINDOWS_TREE}/lib/*.dll
     ${WINDOWS_TREE}/testmodules/*.dll)

set(failures "")
set(windows_keys "")
foreach(file ${windows_modules})
    module_key(${file} key)
    if(DEFINED windows_${key})
        string(APPEND failures "\n${key}: built twice on Windows (${windows_${key}}, ${file})")
    endif()
    set(windows_${key} ${file})
    list(APPEND windows_keys ${key})
endforeach()

set(compared 0)
foreach(file ${linux_modules})
    module_key(${file} key)
    if(NOT DEFINED windows_${key})
        string(APPEND failures "\n${file}: no Windows build")
        continue()
    endif()
    elf_exports(${file} expected)
    pe_exports(${windows_${key}} found)
    list(FILTER found EXCLUDE REGEX "^_ZT[IS]")
    if(NOT "${found}" STREQUAL "${expected}")
        set(missing ${expected})
        set(extra ${found})
        if(found)
            list(REMOVE_ITEM missing ${found})
        endif()
        if(expected)
            list(REMOVE_ITEM extra ${expected})
        endif()
        string(APPEND failures "\n${windows_${key}}: exports differ from ${file}\n"
               "  missing: ${missing}\n  extra: ${extra}")
    endif()
    list(REMOVE_ITEM windows_keys ${key})
    math(EXPR compared "${compared} + 1")
endforeach()

foreach(key ${windows_keys})
    get_filename_component(name ${windows_${key}} NAME)
    if(NOT name MATCHES "${runtime_dll}")
        string(APPEND failures "\n${windows_${key}}: no Linux build to compare with")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "module exports differ:${failures}")
endif()
message(STATUS "${compared} modules export the same names on Linux and Windows")
