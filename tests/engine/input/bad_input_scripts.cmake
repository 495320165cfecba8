# `kestrel --input FILE` with a bad script ends with exit status 2 and a message naming the file
# and the fault, never an abort; a FIFO is refused without waiting for a writer.
# cmake -DKESTREL=<kestrel> -DWORK=<scratch folder> -P bad_input_scripts.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/time.json" [=[{ "events": [ { "type": "tap", "time": 1e309, "position": [1, 1] } ] }]=])
file(WRITE "${WORK}/position.json" [=[{ "events": [ { "type": "mouseMove", "time": 0, "position": [1e400, 1] } ] }]=])
file(WRITE "${WORK}/float.json" [=[{ "events": [ { "type": "mouseMove", "time": 0, "position": [3.5e38, 1] } ] }]=])
execute_process(COMMAND mkfifo "${WORK}/fifo.json" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed (${made})")
endif()

function(expect_refused script expected)
  execute_process(COMMAND "${KESTREL}" --headless --frames 1 --data-dir "${WORK}/data" --input "${WORK}/${script}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT 60)
  if(NOT result STREQUAL "2")
    message(FATAL_ERROR "${script}: exit status '${result}', not 2\n${errors}")
  endif()
  string(FIND "${errors}" "${WORK}/${script}: ${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${script}: no \"${expected}\" in:\n${errors}")
  endif()
endfunction()

expect_refused(time.json "event 0, field \"time\": the number 1e309")
expect_refused(position.json "event 0, field \"position\": the number 1e400")
expect_refused(float.json "event 0 (mouseMove): field \"position\"")
expect_refused(fifo.json "not a regular file (a FIFO)")
message("every bad script was refused with exit status 2")
