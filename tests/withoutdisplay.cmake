# cmake -DPROGRAM=<program> -P withoutdisplay.cmake
#
# Starts the program with nothing to draw on: no display named at all, then an X display
# where no server listens. Each time it must say "could not connect to a display" and exit
# with status 1, not abort.
if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM is not set")
endif()
get_filename_component(_name ${PROGRAM} NAME)
foreach(_var DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE)
  unset(ENV{${_var}})
endforeach()

foreach(_display "" ":7919")
  if(_display)
    set(ENV{DISPLAY} ${_display})
    set(_case "DISPLAY=${_display} (no server)")
  else()
    set(_case "no DISPLAY")
  endif()
  execute_process(COMMAND ${PROGRAM}
                  RESULT_VARIABLE _status
                  OUTPUT_VARIABLE _out
                  ERROR_VARIABLE _err
                  TIMEOUT 60)
  if(NOT _status STREQUAL "1")
    message(FATAL_ERROR "${_case}: exit status '${_status}', expected 1\n${_err}")
  endif()
  if(NOT _err STREQUAL "${_name}: could not connect to a display\n")
    message(FATAL_ERROR "${_case}: the program said\n${_err}${_out}")
  endif()
  message(STATUS "${_case}: ${_err}")
endforeach()
