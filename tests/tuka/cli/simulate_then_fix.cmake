# simulate, then fix the simulated file: the candidate nearest the truth must
# lie within 10 m of it.
#   cmake -DTUKA=<tool> -DSCENARIO=<simulate input> -DWORK=<scratch file> -P ...
execute_process(COMMAND ${TUKA} simulate ${SCENARIO} --output ${WORK}
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "simulate failed (${status}): ${err}")
endif()
execute_process(COMMAND ${TUKA} fix ${WORK} --json
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fix failed (${status}): ${err}")
endif()
set(nearest 1e9)
foreach(name fix1 fix2)
  string(JSON type TYPE "${out}" candidates ${name})
  if(type STREQUAL "OBJECT")
    string(JSON km GET "${out}" candidates ${name} toTruthKm)
    if(km LESS nearest)
      set(nearest ${km})
    endif()
  endif()
endforeach()
if(NOT nearest LESS 0.01)
  message(FATAL_ERROR "nearest candidate ${nearest} km from the truth\n${out}")
endif()
message(STATUS "nearest candidate ${nearest} km from the truth")
