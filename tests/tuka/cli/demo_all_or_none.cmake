# tuka demo into a folder where one of its eight files cannot be written (a
# directory stands at its path): the run fails naming that path, before any
# work, and writes none of the other seven.
#   cmake -DTUKA=<tool> -DWORK=<scratch folder> -P demo_all_or_none.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/one_satellite.svg)
execute_process(COMMAND ${TUKA} demo --out ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB written RELATIVE ${WORK} ${WORK}/*)
if(NOT status EQUAL 1 OR NOT err MATCHES "one_satellite\\.svg: cannot write: it is a directory"
   OR NOT written STREQUAL "one_satellite.svg")
  message(FATAL_ERROR "exit ${status}\nstderr: ${err}\nin the folder: ${written}")
endif()
