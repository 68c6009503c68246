# Warning flags for the project's own targets (third-party headers come in as SYSTEM).
function(hexbrew_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                             -Woverloaded-virtual)
    # A local that hides another local: GCC spells it -Wshadow=local, clang (the fuzz
    # preset) -Wshadow-uncaptured-local.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wshadow=local)
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
    endif()
    if(HEXBREW_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
