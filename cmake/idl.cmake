# compile_idl(), and the folder from which generated files are included as if it were the tree.

set(generated_root ${PROJECT_BINARY_DIR}/generated)

# compile_idl(FILE [HEADER variable] [IDS variable] [TYPE_LIBRARY variable])
#
# Makes the named outputs of an IDL file of the current folder and sets each variable to the path:
# the C++ header, the source that defines the GUIDs, the type library.
function(compile_idl file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER;IDS;TYPE_LIBRARY" "")
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    file(RELATIVE_PATH stem ${PROJECT_SOURCE_DIR} ${source})
    cmake_path(REMOVE_EXTENSION stem)
    file(GLOB shared_idl ${PROJECT_SOURCE_DIR}/framework/*.idl)

    set(kinds HEADER IDS TYPE_LIBRARY)
    set(options -h -u -t)
    set(endings .h _ids.cpp .tlb)
    foreach(kind option ending IN ZIP_LISTS kinds options endings)
        if(arg_${kind})
            set(output ${generated_root}/${stem}${ending})
            # Wine's folders give widl the system's own IDL and type library. The compiler must not
            # see them.
            add_custom_command(OUTPUT ${output} DEPENDS ${source} ${shared_idl} VERBATIM
                COMMAND i686-w64-mingw32-widl --win32 ${option} -o ${output}
                        -I ${PROJECT_SOURCE_DIR} -I /usr/include/wine/wine/windows
                        -L /usr/lib/i386-linux-gnu/wine/i386-windows ${source})
            set(${arg_${kind}} ${output} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()
