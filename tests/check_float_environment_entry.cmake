# Fails unless each of the EXPORTS in LIBRARY enters the default
# floating-point environment (calls the DefaultFloatEnvironmentScope
# constructor) before any floating-point arithmetic. The compiler may not
# move loads through the caller's pointers above that opaque call, but it
# could schedule arithmetic on arguments passed in registers there, which
# would then run in the caller's environment.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump -d failed on ${LIBRARY}")
endif()
set(arithmetic
  "[ \t](v?(add|sub|mul|div|sqrt|min|max|round|rcp|rsqrt)[sp][sd]|vfn?m(add|sub)[a-z0-9]*|v?cvt[a-z0-9]*|v?u?comis[sd]|fi?(add|sub|subr|mul|div|divr)p?|f(sqrt|sin|cos|sincos|patan|ptan|prem1?|scale|rndint|yl2x|2xm1))[ \t\n]")
foreach(export IN LISTS EXPORTS)
  string(FIND "${listing}" "<${export}>:\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${export} not found in the disassembly of ${LIBRARY}")
  endif()
  string(SUBSTRING "${listing}" ${start} -1 body)
  string(FIND "${body}" "\n\n" end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${body}" 0 ${end} body)
  endif()
  string(REGEX MATCH "^(([^\n]*\n)*)[^\n]*call[^\n]*DefaultFloatEnvironmentScopeC[12]Ev" entry
         "${body}")
  if(NOT entry)
    message(FATAL_ERROR "${export} does not enter the default floating-point environment")
  endif()
  set(before "${CMAKE_MATCH_1}")
  string(REGEX MATCH "${arithmetic}" found "${before}")
  if(found)
    message(FATAL_ERROR "${export} computes before entering the default environment:${found}\n"
                        "${before}")
  endif()
endforeach()
message(STATUS "all of ${EXPORTS} enter the default floating-point environment first")
