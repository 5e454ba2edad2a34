# N3VResources.cmake - compiled resources of a module:
#   n3v_add_resources(<target> [FILES <resource file>...] [TRANSLATIONS <translation file>...])
# runs the resource compiler (N3V_RESCOMP, from platform/tools/rescompile) over the files (in
# order, then the translations) and adds the generated table, exported as N3VResourceTable, to
# the target. A module has one such call.
#   n3v_driver_resource_files(<var> <part>)
# lists the driver's own resource files of a part ("legacy": the legacy driver's strings and
# dialogs; "messages": the driver interface's message collection), so that adding a file to
# dbcomponents/dbdll/resources/<part>/ is all a change of resources needs.
set(N3V_DRIVER_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/dbcomponents/dbdll/resources)

function(n3v_driver_resource_files var part)
    file(GLOB files CONFIGURE_DEPENDS ${N3V_DRIVER_RESOURCE_DIR}/${part}/*.rtext)
    list(SORT files)
    set(${var} ${files} PARENT_SCOPE)
endfunction()

function(n3v_add_resources target)
    cmake_parse_arguments(ARG "" "" "FILES;TRANSLATIONS" ${ARGN})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    set(inputs)
    set(args --output ${output})
    foreach(file ${ARG_FILES})
        get_filename_component(path ${file} ABSOLUTE)
        list(APPEND inputs ${path})
        list(APPEND args ${path})
    endforeach()
    foreach(file ${ARG_TRANSLATIONS})
        get_filename_component(path ${file} ABSOLUTE)
        list(APPEND inputs ${path})
        list(APPEND args --translation ${path})
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${N3V_RESCOMP} ${args}
        DEPENDS ${N3V_RESCOMP_DEPENDS} ${inputs}
        COMMENT "Compiling the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/include)
endfunction()
