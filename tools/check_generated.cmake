# Runs a content generator of tools/ again and compares what it makes, byte for byte, with the
# committed files: a generator's output must never drift from what the game ships.
#   RUN        the generator
#   ARGS       its arguments, separated by "|"
#   MADE       the folder it writes into (emptied first)
#   COMMITTED  the folder of the committed files
#   FILES      the files to compare, separated by ","; "*.obj" (any pattern) compares every such
#              file it made, and at least one must be made
get_filename_component(generator ${RUN} NAME)
file(REMOVE_RECURSE ${MADE})
file(MAKE_DIRECTORY ${MADE})
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND ${RUN} ${arguments} RESULT_VARIABLE made OUTPUT_QUIET)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "${generator} failed")
endif()
if(FILES MATCHES "\\*")
  file(GLOB files RELATIVE ${MADE} ${MADE}/${FILES})
  if(NOT files)
    message(FATAL_ERROR "${generator} made no ${FILES} in ${MADE}")
  endif()
else()
  string(REPLACE "," ";" files "${FILES}")
endif()
foreach(name IN LISTS files)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${MADE}/${name} ${COMMITTED}/${name} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the committed ${COMMITTED}/${name} is not what ${generator} makes: run it again and commit it")
  endif()
endforeach()
message(STATUS "${files} are what ${generator} makes")
