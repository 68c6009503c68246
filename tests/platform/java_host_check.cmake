# Runs the Java stand-in host's scenario in a VM with libhexbrew.so: level 1 by touches,
# its result, the revive bought and watched, with the plan's failures, throws and repeats.
# The VM checks every JNI call the library makes (-Xcheck:jni).
# In a sanitizer build ASan's runtime is preloaded (it must come first in the process);
# the VM uses SIGSEGV itself and keeps memory to its end, so ASan leaves that signal to it
# and leak checks are off here (the same game code is leak-checked by platform_tests).
set(env "")
if(PRELOAD)
    list(APPEND env "LD_PRELOAD=${PRELOAD}"
         "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:abort_on_error=1")
endif()
file(REMOVE ${OUT})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env}
            ${JAVA} -Xcheck:jni -Xss2m -cp ${JAR} com.hexbrew.host.Driver --library ${LIBRARY} --assets ${ASSETS}
            --seed 7 --plan "${PLAN}" --screenshot ${OUT} --print-log
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(out MATCHES "in native method" OR err MATCHES "in native method")
    message(FATAL_ERROR "the VM's JNI checks found a misuse\n${out}\n${err}")
endif()
if(NOT rc EQUAL 0 OR NOT out MATCHES "every check held")
    message(FATAL_ERROR "the Java host's scenario failed (${rc})\n${out}\n${err}")
endif()
foreach(line "host method com/qv/jni/JniHelperManager.CJ_OnPay threw"
             "host method com/qv/jni/JniHelperManager.CJ_StatisticsLevelUser threw")
    if(NOT err MATCHES "${line}")
        message(FATAL_ERROR "no log line \"${line}\"\n${err}")
    endif()
endforeach()
if(err MATCHES "not found")
    message(FATAL_ERROR "the host classes lack a method the game calls\n${err}")
endif()
file(READ ${OUT} head LIMIT 24 HEX)
string(SUBSTRING "${head}" 32 16 size)
if(NOT size STREQUAL "0000026e00000500")
    message(FATAL_ERROR "the screenshot is not a 622 x 1280 PNG: ${head}")
endif()
