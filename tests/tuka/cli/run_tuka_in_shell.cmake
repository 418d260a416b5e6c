# Runs a shell command line that calls the tool as "$TUKA", for what
# execute_process cannot set up (an empty argument, a standard output that
# is full or closed), and checks its exit status and standard error:
#   cmake -DTUKA=<tool> -DLINE=<shell command line> -DEXIT=<status> [-DSTDERR=<regex>]
#         -P run_tuka_in_shell.cmake
# A run that fails with status 1 must say so in exactly one line on stderr.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TUKA=${TUKA} sh -c "${LINE}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
set(context "${LINE}\n--- exit ${status}\n--- stderr\n${err}")
if(NOT status STREQUAL EXIT)
  message(FATAL_ERROR "expected exit status ${EXIT}\n${context}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match '${STDERR}'\n${context}")
endif()
if(EXIT EQUAL 1)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT lines EQUAL 1 OR NOT err MATCHES "^tuka: ")
    message(FATAL_ERROR "expected one line 'tuka: ...' on stderr\n${context}")
  endif()
endif()
