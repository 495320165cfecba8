# `kestrel --headless --frames 3 --screenshot OUT` writes a 1280x720 PNG.
# cmake -DKESTREL=<kestrel> -DOUT=<png> -DDATA=<data dir> -P headless_screenshot.cmake
file(REMOVE "${OUT}")
execute_process(COMMAND "${KESTREL}" --headless --scene "Platformer Level" --frames 3 --screenshot "${OUT}" --data-dir "${DATA}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kestrel failed (${result})")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "kestrel wrote no picture at ${OUT}")
endif()
# A PNG starts with its 8-byte signature and the IHDR chunk: width and height at bytes 16..23.
file(READ "${OUT}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${OUT} is not a PNG (starts with ${signature})")
endif()
if(NOT size STREQUAL "00000500000002d0")
  message(FATAL_ERROR "${OUT} is not 1280x720 (width and height bytes ${size})")
endif()
message("kestrel wrote a 1280x720 PNG")
