# Warning flags for the project's own targets (third-party headers come in as SYSTEM).
function(hexbrew_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                                             -Wnon-virtual-dtor -Woverloaded-virtual)
    if(HEXBREW_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
