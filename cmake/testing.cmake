# GoogleTest, built from the distribution's sources for either system, and add_test_program().

enable_testing()

set(with_peer ${PROJECT_SOURCE_DIR}/scripts/with-peer)

set(gtest_root /usr/src/googletest/googletest)
add_library(gtest STATIC EXCLUDE_FROM_ALL
    ${gtest_root}/src/gtest-all.cc ${gtest_root}/src/gtest_main.cc)
target_include_directories(gtest SYSTEM PUBLIC ${gtest_root}/include PRIVATE ${gtest_root})
target_compile_options(gtest PRIVATE -w)

# add_test_program(NAME LABEL label SOURCES file... [LIBRARIES target...] [PEER command...])
#
# One GoogleTest program, run as one test because starting a process under Wine is slow. With PEER
# the command runs beside the program for as long as it does; see scripts/with-peer.
function(add_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "SOURCES;LIBRARIES;PEER")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE heap_probe ${arg_LIBRARIES} gtest)

    set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}> --gtest_brief=1)
    if(arg_PEER)
        list(PREPEND command ${with_peer} ${arg_PEER} --)
    endif()
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} TIMEOUT 1200)
endfunction()

# write_launcher(FILE COMMAND...): a script in the current build folder that runs the command, with
# the script's own arguments added.
function(write_launcher file)
    list(JOIN ARGN "' '" command)
    file(GENERATE OUTPUT ${file} CONTENT "#!/bin/sh\nexec '${command}' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
