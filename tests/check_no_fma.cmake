# Fails if the machine code of LIBRARY contains a fused multiply-add or
# multiply-subtract instruction: results are specified with a separate
# rounding after every multiplication.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR listing STREQUAL "")
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t]v?f(n)?m(add|sub|addsub|subadd)[0-9a-z]*[ \t]" fused "${listing}")
if(fused)
  list(REMOVE_DUPLICATES fused)
  message(FATAL_ERROR "fused multiply-add instructions found: ${fused}")
endif()
string(REGEX MATCHALL "\n[ \t]*[0-9a-f]+:" instructions "${listing}")
list(LENGTH instructions count)
message(STATUS "no fused multiply-add among ${count} instructions")
