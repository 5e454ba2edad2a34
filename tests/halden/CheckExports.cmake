# CheckExports.cmake - each build of the client libraries exports exactly its entry points by
# name (and the control interface); an ELF build finds its neighbours through RUNPATH $ORIGIN.
# Run as: cmake -DNM=<nm> -DREADELF=<readelf> -DLIBDIR=<folder> -P CheckExports.cmake
# or, for the Windows build (whose DLLs find their neighbours in their own folder):
#         cmake -DOBJDUMP=<pe objdump> -DLIBDIR=<folder> -P CheckExports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PeExports.cmake)
set(client_entries
    ct_bind ct_cancel ct_close ct_cmd_alloc ct_cmd_drop ct_command ct_con_alloc ct_con_drop
    ct_con_props ct_connect ct_describe ct_diag ct_exit ct_fetch ct_get_data ct_init ct_options
    ct_poll ct_res_info ct_results ct_send)
set(control_entries
    hal_ctl_add_login hal_ctl_cancel_busy hal_ctl_command_count hal_ctl_command_text
    hal_ctl_connection_count hal_ctl_connection_id hal_ctl_create_database hal_ctl_create_server
    hal_ctl_create_server_with_charset hal_ctl_fail_connect hal_ctl_fail_next_allocation
    hal_ctl_grant_all_to_public hal_ctl_last_init_version hal_ctl_lose_connection_after_rows
    hal_ctl_open_connection_count hal_ctl_refuse_property hal_ctl_reset hal_ctl_run_sql
    hal_ctl_script hal_ctl_script_busy hal_ctl_script_column hal_ctl_script_delay
    hal_ctl_script_message hal_ctl_script_result hal_ctl_script_row hal_ctl_script_text
    hal_ctl_script_value hal_ctl_set_interfaces_file hal_ctl_set_password)
set(services_entries cs_convert cs_ctx_alloc cs_ctx_drop cs_ctx_live cs_dt_crack
    hal_ctl_conversion_count hal_ctl_fail_next_context)

set(without_bind ${client_entries})
list(REMOVE_ITEM without_bind ct_bind)

set(failures "")
function(elf_exports file out)
    execute_process(COMMAND ${NM} -D --defined-only ${file}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        set(${out} "unreadable" PARENT_SCOPE)
        return()
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    set(found "")
    foreach(line ${lines})
        string(REGEX REPLACE "^.* " "" name "${line}")
        list(APPEND found ${name})
    endforeach()
    list(SORT found)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(check_library name)
    set(expected ${ARGN})
    list(SORT expected)
    if(OBJDUMP)
        set(file ${LIBDIR}/${name}.dll)
        pe_exports(${file} found)
    else()
        set(file ${LIBDIR}/${name}.so)
        elf_exports(${file} found)
    endif()
    if(NOT "${found}" STREQUAL "${expected}")
        set(failures "${failures}\n${file}: exports ${found}\n  expected ${expected}" PARENT_SCOPE)
    endif()
    if(OBJDUMP)
        return()
    endif()
    execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic)
    if(NOT dynamic MATCHES "RUNPATH\\) *Library runpath: \\[\\$ORIGIN\\]")
        set(failures "${failures}\n${file}: RUNPATH is not $ORIGIN" PARENT_SCOPE)
    endif()
endfunction()

check_library(libhalct ${client_entries} ${control_entries})
check_library(libqct ${client_entries} ${control_entries})
check_library(libhalct_nobind ${without_bind} ${control_entries})
check_library(libhalcs ${services_entries})
check_library(libqcs ${services_entries})

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
