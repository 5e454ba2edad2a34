# N3VTesting.cmake - one helper to add the test executable of an area:
#   n3v_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENVIRONMENT <VAR=value...>])
# Tests are discovered when ctest runs (the binaries load libraries at start-up), and each gets
# its own hive files and interfaces file unless the caller names others.
enable_testing()
include(GoogleTest)

# Where the build puts its shared libraries: a DLL is a runtime file, beside the programs.
if(WIN32)
    set(N3V_SHARED_LIBRARY_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
else()
    set(N3V_SHARED_LIBRARY_DIR ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
endif()
# The files a copy of a program needs beside it to start, named by file and ',' between them:
# on Windows the DLLs it imports from the program folder (the platform library and the runtime
# DLLs); none elsewhere, where the build's search path leads the copy to its libraries.
set(N3V_PROGRAM_RUNTIME "")
if(WIN32)
    set(runtime_files $<TARGET_FILE_NAME:n3vplatform>)
    foreach(dll ${N3V_RUNTIME_DLLS})
        get_filename_component(file ${dll} NAME)
        list(APPEND runtime_files ${file})
    endforeach()
    list(JOIN runtime_files "," N3V_PROGRAM_RUNTIME)
endif()

function(n3v_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
    n3v_target_options(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock n3vplatform)
    # Helpers every area's tests share (scratch folders, scoped settings, module files, child
    # processes), and what the module-file helper knows of this build.
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE
        N3V_LIBRARY_SUFFIX="${CMAKE_SHARED_LIBRARY_SUFFIX}"
        N3V_PROGRAM_SUFFIX="${CMAKE_EXECUTABLE_SUFFIX}"
        N3V_LIBRARY_DIR="${N3V_SHARED_LIBRARY_DIR}"
        N3V_PROGRAM_RUNTIME="${N3V_PROGRAM_RUNTIME}")
    set(work ${CMAKE_BINARY_DIR}/testdata/${name})
    file(MAKE_DIRECTORY ${work})
    set(env
        "N3V_REGISTRY_USER=${work}/user.reg"
        "N3V_REGISTRY_MACHINE=${work}/machine.reg"
        "HALDEN_INTERFACES=${work}/interfaces"
        "N3V_TEST_WORK=${work}"
        ${ARG_ENVIRONMENT})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${work}
        TEST_LIST ${name}_TESTS)
    # The discovery script splits every property value at its ';', which would keep only the
    # first variable of ENVIRONMENT; a script of our own sets it once ctest has defined the tests.
    set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environment_script}
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()
