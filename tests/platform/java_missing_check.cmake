# A host without the advert class and with one helper method of the wrong signature: the
# library names each missing class and method once, when it is loaded, and the game runs;
# the VM then exits without destroying the game, as a killed app does.
set(env "")
if(PRELOAD)
    list(APPEND env "LD_PRELOAD=${PRELOAD}"
         "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:abort_on_error=1")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env} ${JAVA} -Xcheck:jni -cp ${JAR} MissingHost ${LIBRARY} ${ASSETS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(out MATCHES "in native method" OR err MATCHES "in native method")
    message(FATAL_ERROR "the VM's JNI checks found a misuse\n${out}\n${err}")
endif()
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game did not run with the missing host (${rc})\n${out}\n${err}")
endif()
string(REGEX MATCHALL "host class com/brinmoor/jni/ADController not found" classes "${err}")
string(REGEX MATCHALL "host method com/qv/jni/JniHelperManager\\.[A-Za-z_]+ [()IDV]+ not found" methods "${err}")
list(LENGTH classes nc)
list(LENGTH methods nm)
# The helper class has 18 of the methods; the stub has one of them right.
if(NOT nc EQUAL 1 OR NOT nm EQUAL 17)
    message(FATAL_ERROR "expected 1 class and 17 methods named, got ${nc} and ${nm}\n${err}")
endif()
if(NOT err MATCHES "JniHelperManager.CJ_OnPay \\(I\\)V not found")
    message(FATAL_ERROR "the method of the wrong signature is not named\n${err}")
endif()
