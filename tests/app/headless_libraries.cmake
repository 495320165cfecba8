# A headless run loads no window, GL or sound library: the dynamic loader's own account of what it
# loaded (LD_DEBUG=libs, which counts libraries opened later as well as at start) names none of
# them, and neither does the executable's list of needed libraries. Sound (--audio) and a picture
# (--screenshot) load theirs, which shows the check sees a library when it is there.
# cmake -DKESTREL=<kestrel> -DDATA=<data dir> -DOUT=<png> -P headless_libraries.cmake
set(unwanted "libSDL2|libGL[.X]|libGLX|libEGL|libopenal")

# Runs kestrel with the arguments; sets `loaded` to the libraries the loader started, `said` to its output.
function(run_kestrel)
  set(ENV{LD_DEBUG} libs)
  set(ENV{ALSOFT_DRIVERS} null)  # sound, where asked for, goes nowhere
  execute_process(COMMAND "${KESTREL}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  unset(ENV{LD_DEBUG})
  string(REGEX MATCHALL "calling init: [^\n]+" inits "${errors}")
  set(loaded "${inits}" PARENT_SCOPE)
  string(REGEX REPLACE "\n *[0-9]+:[^\n]*" "" plain "\n${errors}")
  set(said "${output}${plain}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ldd "${KESTREL}" OUTPUT_VARIABLE needed)
string(REGEX MATCH "(${unwanted})[^ ]*" linked "${needed}")
if(linked)
  message(FATAL_ERROR "kestrel itself needs ${linked}:\n${needed}")
endif()

run_kestrel(--headless --scene "Platformer Level" --frames 10 --data-dir "${DATA}")
if(NOT status EQUAL 0 OR NOT said MATCHES "kestrel: 10 frames")
  message(FATAL_ERROR "the headless run failed (${status}):\n${said}")
endif()
string(REGEX MATCH "calling init: [^;]*(${unwanted})[^;]*" found "${loaded}")
if(found)
  message(FATAL_ERROR "the headless run loaded what it does not use: ${found}")
endif()
list(LENGTH loaded count)
if(count LESS 3)
  message(FATAL_ERROR "the loader reported almost nothing (${count} libraries): is LD_DEBUG honoured?")
endif()

run_kestrel(--headless --audio --frames 2 --data-dir "${DATA}")
if(NOT status EQUAL 0 OR NOT said MATCHES "kestrel: 2 frames")
  message(FATAL_ERROR "the headless run with sound failed (${status}):\n${said}")
endif()
if(NOT loaded MATCHES "libkestrel_openal[^;]*;?.*" OR NOT loaded MATCHES "libopenal")
  message(FATAL_ERROR "--audio did not load the sound module and OpenAL:\n${loaded}")
endif()

run_kestrel(--headless --frames 2 --screenshot "${OUT}" --data-dir "${DATA}")
if(said MATCHES "kestrel: no window")
  message("no GL context here: the picture run is not checked")
elseif(NOT status EQUAL 0 OR NOT loaded MATCHES "libkestrel_sdl_gl" OR NOT loaded MATCHES "libSDL2")
  message(FATAL_ERROR "the picture run did not load the window module and SDL (${status}):\n${said}\n${loaded}")
endif()
message("headless runs load only what they use")
