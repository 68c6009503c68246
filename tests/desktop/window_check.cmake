# Opens the real window on a virtual X display with the RENDERER given (software or
# opengl), clicks the smoke scene's tap counter, closes the window through its close
# event and checks that the program went through a window (not the headless fallback),
# exited with 0 and counted the click.
set(ENV{SDL_RENDER_DRIVER} ${RENDERER})
if(RENDERER STREQUAL "software")
    set(ENV{SDL_FRAMEBUFFER_ACCELERATION} 0)
else()
    set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
endif()
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 800x900x24" ${PROGRAM} --seed 3
                        --smoke --script "20:click 311,100; 40:close"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "hexbrew in a window exited with ${rc}\n${out}\n${err}")
endif()
if(out MATCHES "running headless" OR NOT out MATCHES "window closed after ([0-9]+) frames")
    message(FATAL_ERROR "no window was opened\n${out}\n${err}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL 39)
    message(FATAL_ERROR "the close step came before frame 40, yet ${CMAKE_MATCH_1} frames ran\n${out}")
endif()
if(NOT out MATCHES "label \"taps: 1\"")
    message(FATAL_ERROR "the click did not reach the scene\n${out}\n${err}")
endif()
if(NOT err MATCHES "${RENDERER} renderer")
    message(FATAL_ERROR "the window did not draw with the ${RENDERER} renderer\n${err}")
endif()
