# A headless session of the demo level recorded with --record replays with --input to the same
# state digest, and runs as many frames as were recorded; --report writes the run's report.
# cmake -DKESTREL=<kestrel> -DWORK=<scratch folder> -DSCRIPT=<input script> -P record_replay.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/played" "${WORK}/replayed")

function(run_kestrel out)
  execute_process(COMMAND "${KESTREL}" ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("kestrel ${ARGN}\n${output}${errors}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "kestrel failed (${result})")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(digest_of output out)
  if(NOT output MATCHES "state digest ([0-9a-f]+)")
    message(FATAL_ERROR "no state digest printed")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

run_kestrel(played --headless --scene "Platformer Level" --frames 150 --input "${SCRIPT}" --record "${WORK}/session.json"
            --data-dir "${WORK}/played")
digest_of("${played}" playedDigest)
run_kestrel(replayed --headless --scene "Platformer Level" --input "${WORK}/session.json" --report "${WORK}/report.json"
            --data-dir "${WORK}/replayed")
digest_of("${replayed}" replayedDigest)
if(NOT replayed MATCHES "kestrel: 150 frames")
  message(FATAL_ERROR "the replay did not run the 150 recorded frames")
endif()
if(NOT playedDigest STREQUAL replayedDigest)
  message(FATAL_ERROR "the replay ended in ${replayedDigest}, the session in ${playedDigest}")
endif()

file(READ "${WORK}/report.json" report)
string(JSON frames GET "${report}" run frames)
string(JSON scene GET "${report}" run scene)
string(JSON digest GET "${report}" digest value)
string(JSON errors GET "${report}" log errors)
string(JSON boyFound GET "${report}" boy found)
string(JSON boyX GET "${report}" boy position 0)
if(NOT frames EQUAL 150 OR NOT scene STREQUAL "Platformer Level" OR NOT digest STREQUAL playedDigest OR
   NOT errors EQUAL 0 OR NOT boyFound)
  message(FATAL_ERROR "unexpected report:\n${report}")
endif()
# Nothing fights on the start ledge: the field's four enemies stand, none killed, none holding a token.
string(JSON alive GET "${report}" enemies alive)
string(JSON killed GET "${report}" enemies killed)
string(JSON damageToBoy GET "${report}" enemies damageToBoy)
string(JSON tokensHeld GET "${report}" enemies tokensHeld)
if(NOT alive EQUAL 4 OR NOT killed EQUAL 0 OR NOT damageToBoy EQUAL 0 OR NOT tokensHeld EQUAL 0)
  message(FATAL_ERROR "unexpected enemies in the report:\n${report}")
endif()
# The script swipes him to the right of his start at x -12.
if(NOT boyX GREATER -8)
  message(FATAL_ERROR "the boy did not walk (x ${boyX})")
endif()
message("the replay ended in the session's digest ${playedDigest}")
