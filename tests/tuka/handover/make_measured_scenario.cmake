# A measured scenario with its recordings, as an analyst makes one:
# `simulate --iq` writes the recordings, `measure` writes their figures into
# the scenario.
#   cmake -DTUKA=<tuka> -DSCENARIO=<file> -DOUT=<folder> -P make_measured_scenario.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(step
    "simulate;${SCENARIO};--iq;${OUT};-o;${OUT}/scenario.json"
    "measure;${OUT}/sat1;${OUT}/sat2;--center;3.95e9;--bandwidth;200e3;--scenario;${OUT}/scenario.json;--as;reference"
    "measure;${OUT}/sat1;${OUT}/sat2;--center;3.9e9;--bandwidth;200e3;--scenario;${OUT}/scenario.json;--as;target")
  execute_process(COMMAND ${TUKA} ${step} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tuka ${step} failed (${status}): ${err}")
  endif()
endforeach()
