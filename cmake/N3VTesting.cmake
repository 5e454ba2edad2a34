# N3VTesting.cmake - one helper to add the test executable of an area:
#   n3v_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENVIRONMENT <VAR=value...>])
# Tests are discovered when ctest runs (the binaries load libraries at start-up), and each gets
# its own hive files and interfaces file unless the caller names others.
enable_testing()
include(GoogleTest)

function(n3v_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    n3v_target_options(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock n3vplatform)
    # Helpers every area's tests share (scratch folders, scoped settings).
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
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
