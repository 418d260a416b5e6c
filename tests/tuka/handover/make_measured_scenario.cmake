# A measured scenario with its recordings, as an analyst makes one:
# `simulate --iq` writes the recordings, `measure` writes their figures into
# the scenario.
#   cmake -DTUKA=<tuka> -DSCENARIO=<file> -DOUT=<folder> [-DEPOCHS=1] -P make_measured_scenario.cmake
# (EPOCHS: a one-satellite scenario, its carriers at three epochs.)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(steps "simulate|${SCENARIO}|--iq|${OUT}|-o|${OUT}/scenario.json")
if(EPOCHS)
  list(APPEND steps
    "measure|--carrier|${OUT}/epoch0|${OUT}/epoch1|${OUT}/epoch2|--scenario|${OUT}/scenario.json|--as|epochs")
else()
  list(APPEND steps
    "measure|${OUT}/sat1|${OUT}/sat2|--center|3.95e9|--bandwidth|200e3|--scenario|${OUT}/scenario.json|--as|reference"
    "measure|${OUT}/sat1|${OUT}/sat2|--center|3.9e9|--bandwidth|200e3|--scenario|${OUT}/scenario.json|--as|target")
endif()
foreach(step IN LISTS steps)
  string(REPLACE "|" ";" step "${step}")
  execute_process(COMMAND ${TUKA} ${step} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tuka ${step} failed (${status}): ${err}")
  endif()
endforeach()
