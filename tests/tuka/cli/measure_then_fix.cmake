# Measures the recordings that simulate --iq wrote into DIR into a copy of
# its scenario, fixes it, and checks that the fix is inside its predicted
# 95 % ellipse (semi-major axis).
#   cmake -DTUKA=<tool> -DSETUP=two|one -DDIR=<dir> -P measure_then_fix.cmake
set(file ${DIR}/measured.json)
configure_file(${DIR}/scenario.json ${file} COPYONLY)
if(SETUP STREQUAL "two")
  # The station first: the noise block it starts must still make a scenario.
  set(runs "measure|${DIR}/sat1|${DIR}/sat2|--center|3.95e9|--bandwidth|200e3|--scenario|${file}|--as|reference"
           "measure|${DIR}/sat1|${DIR}/sat2|--center|3.9e9|--bandwidth|200e3|--scenario|${file}|--as|target")
else()
  set(runs "measure|--carrier|${DIR}/epoch0|${DIR}/epoch1|${DIR}/epoch2|--scenario|${file}|--as|epochs")
endif()
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" run "${run}")
  execute_process(COMMAND ${TUKA} ${run} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tuka ${run}: exit ${status}\n${out}${err}")
  endif()
endforeach()
# The exports' own window, where fix1 is the candidate on the emitter (the
# auto window finds the one-satellite mirror first).
execute_process(COMMAND ${TUKA} fix ${file} --window specified --json RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tuka fix: exit ${status}\n${out}${err}")
endif()
string(JSON miss ERROR_VARIABLE no_miss GET "${out}" candidates fix1 toTruthKm)
string(JSON a95 ERROR_VARIABLE no_a95 GET "${out}" candidates fix1 error a95Km)
if(no_miss OR no_a95)
  message(FATAL_ERROR "no fix with an ellipse:\n${out}")
endif()
# 1 m of slack: without noise in the measurement both are 0.000 km.
if(miss GREATER a95 AND miss GREATER 0.001)
  message(FATAL_ERROR "the fix misses the truth by ${miss} km, outside a95 = ${a95} km:\n${out}")
endif()
message(STATUS "fix ${miss} km from the truth, a95 ${a95} km")
