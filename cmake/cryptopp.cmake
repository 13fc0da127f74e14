# The target `cryptopp`, whose headers are included as <cryptopp/name.h>. Marlquin is its only user
# in the product; tests and benchmarks compare our toolkit with it.

add_library(cryptopp INTERFACE)
if(WIN32)
    set(cryptopp_root ${PROJECT_SOURCE_DIR}/build/tools/cryptopp)  # made by scripts/setup
    target_include_directories(cryptopp SYSTEM INTERFACE ${cryptopp_root}/include)
    target_link_libraries(cryptopp INTERFACE ${cryptopp_root}/libcryptopp.a)
else()
    target_link_libraries(cryptopp INTERFACE crypto++)
endif()
