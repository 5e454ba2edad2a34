# N3VOptions.cmake - the one place for compile options. Definitions that change the ABI
# (file offsets, time) and the sanitizers apply to everything, GoogleTest included; the warnings,
# hidden visibility and -fno-gnu-unique apply to our own targets through n3v_target_options().
add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)

set(N3V_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(N3V_SANITIZE)
    add_compile_options(-fsanitize=${N3V_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${N3V_SANITIZE} -fno-sanitize-recover=all)
    # The address sanitizer binds its crypt_r interceptor as a program starts; a program that
    # loads the Halden stand-in later (n3vhost, through the driver) would call an unbound one when
    # it logs on. Sanitized modules therefore start with the C library's crypt loaded.
    add_link_options(LINKER:--push-state,--no-as-needed -lcrypt LINKER:--pop-state)
endif()

# Our own code: strict warnings; symbols hidden unless a module exports them by name, and no
# STB_GNU_UNIQUE symbols, so that freeing a module really unloads it.
function(n3v_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -fno-gnu-unique)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    # A Windows module exports its stdcall entries by their plain names (DbInitialize, not
    # DbInitialize@8), as the Linux build does.
    if(WIN32)
        target_link_options(${target} PRIVATE -Wl,--kill-at)
    endif()
endfunction()

# Link options that only ELF linkers know (dynamic tags, version scripts, dynamic symbols); the
# Windows build links without them.
function(n3v_elf_link_options target)
    if(NOT WIN32)
        target_link_options(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# A module that is loaded from beside its caller finds its own neighbours, and nothing else, the
# way a library on the original system finds the files in its own folder.
# On Windows a module loaded by path finds its neighbours in its own folder without this.
function(n3v_origin_runpath target)
    set_target_properties(${target} PROPERTIES
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN")
    n3v_elf_link_options(${target} -Wl,--enable-new-dtags)
endfunction()
