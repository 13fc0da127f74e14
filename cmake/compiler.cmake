# The language, the warnings and the code generation that every target shares.

option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(FUZZ "Instrument the code for libFuzzer, and build the fuzz targets" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_DEBUG "-O1 -g1")
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

set(warnings -Wall -Wextra -Wshadow -Wformat=2 -Werror
    # Records are filled with designated initialisers that leave the other members zero.
    -Wno-missing-field-initializers)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${warnings}>")

# Names the files of a system-dependent pair: heap_${SYSTEM}.cpp.
if(WIN32)
    set(SYSTEM windows)
    enable_language(RC)
    add_compile_definitions(NOMINMAX)
    add_link_options(-static -Wl,--dynamicbase,--nxcompat)
else()
    set(SYSTEM posix)
endif()

if(SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

if(FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
