# The build settings behind step_up_roots.cpp. Without them no root grants step-up.
foreach(setting STEP_UP_ROOT_1 STEP_UP_ROOT_2)
    set(${setting} "" CACHE STRING
        "A root that may grant step-up: the SHA-1 of its RSAPublicKey in DER, as 40 hex digits")
    string(TOLOWER "${${setting}}" digest)
    string(LENGTH "${digest}" digits)
    if(digits GREATER 0 AND NOT (digits EQUAL 40 AND digest MATCHES "^[0-9a-f]+$"))
        message(FATAL_ERROR "${setting} must be empty or 40 hex digits")
    endif()
    set_property(SOURCE step_up_roots.cpp APPEND PROPERTY COMPILE_DEFINITIONS
        ${setting}="${digest}")
endforeach()
