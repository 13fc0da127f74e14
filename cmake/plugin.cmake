# add_plugin(), and the target `dist`, which leaves what is shipped in build/dist/.

set(dist_folder ${PROJECT_SOURCE_DIR}/build/dist)
set(crlf_script ${CMAKE_CURRENT_LIST_DIR}/crlf.cmake)
add_custom_target(dist)

# Writes build_settings.h, which gives each of the named variables to C++ and to resource scripts as
# a text macro of the same name.
function(write_build_settings folder)
    set(header "#pragma once\n")
    foreach(setting ${ARGN})
        string(REGEX REPLACE "[\\\\\"]" "\\\\\\0" value "${${setting}}")
        string(APPEND header "#define ${setting} \"${value}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${folder}/build_settings.h CONTENT "@header@" @ONLY)
endfunction()

# add_plugin(NAME HELP file.hlp [HELP_CONTEXT id title] SETTINGS variable... SOURCES file...
#            [LIBRARIES target...])
#
# Builds NAME.dll with its help file beside it. For a plug-in in plugins/name/ it takes from there:
#   name.idl  the type library; its ids are declared in "plugins/name/name.h"
#   name.rc   dialogs, strings, logo and registry scripts
#   help.but  the help, in Halibut's mark-up; HELP_CONTEXT gives the topic of that title an id
# The SETTINGS are cache variables, which become macros in "plugins/name/build_settings.h".
function(add_plugin name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HELP" "HELP_CONTEXT;SETTINGS;SOURCES;LIBRARIES")
    string(TOLOWER ${name} stem)
    set(generated ${generated_root}/plugins/${stem})

    write_build_settings(${generated} ${arg_SETTINGS})
    compile_idl(${stem}.idl HEADER header IDS ids TYPE_LIBRARY type_library)
    configure_file(${PROJECT_SOURCE_DIR}/framework/module.rc.in ${generated}/module.rc @ONLY)

    # The build system does not see the files that a resource script embeds or includes.
    file(GLOB embedded *.gif resource_ids.h ${PROJECT_SOURCE_DIR}/framework/*.rgs
                       ${PROJECT_SOURCE_DIR}/framework/*.rc)
    set_source_files_properties(${stem}.rc PROPERTIES OBJECT_DEPENDS "${embedded}")
    set_source_files_properties(${generated}/module.rc PROPERTIES OBJECT_DEPENDS ${type_library})

    # Halibut writes the contents file, which gives WinHelp its Contents tab, beside the help.
    set(help ${CMAKE_CURRENT_BINARY_DIR}/${arg_HELP})
    string(REGEX REPLACE "\\.hlp$" ".cnt" contents ${help})
    add_custom_command(OUTPUT ${help} ${contents} DEPENDS help.but ${crlf_script} VERBATIM
        COMMAND halibut --winhelp=${arg_HELP} ${CMAKE_CURRENT_SOURCE_DIR}/help.but
        COMMAND ${CMAKE_COMMAND} -D FILE=${contents} -P ${crlf_script})
    if(arg_HELP_CONTEXT)
        set(mapper ${PROJECT_SOURCE_DIR}/scripts/map-help-context)
        add_custom_command(OUTPUT ${help} APPEND DEPENDS ${mapper}
            COMMAND ${mapper} ${help} ${arg_HELP_CONTEXT})
    endif()

    set(module_sources ${arg_SOURCES} ${header} ${ids} ${stem}.rc ${generated}/module.rc
                       ${PROJECT_SOURCE_DIR}/framework/exports.def)
    add_library(${name} MODULE ${module_sources} ${help})
    set_target_properties(${name} PROPERTIES PREFIX "")
    target_link_libraries(${name} PRIVATE framework_exports ${arg_LIBRARIES} framework)
    target_link_options(${name} PRIVATE -s -Wl,--gc-sections,--enable-stdcall-fixup)

    # The same DLL, in impatient/, with the waits of a test in place of the product's, for the tests
    # of a gateway that falls silent. Only those tests build it.
    add_library(${name}_impatient MODULE EXCLUDE_FROM_ALL ${module_sources})
    set_target_properties(${name}_impatient PROPERTIES PREFIX "" OUTPUT_NAME ${name}
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/impatient)
    target_link_libraries(${name}_impatient
        PRIVATE test_gateway_wait framework_exports ${arg_LIBRARIES} framework)
    target_link_options(${name}_impatient PRIVATE -s -Wl,--gc-sections,--enable-stdcall-fixup)

    add_custom_target(dist_${stem} DEPENDS ${name} VERBATIM
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_folder}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${help} ${contents} ${dist_folder})
    add_dependencies(dist dist_${stem})
endfunction()
