# Runs the tuka tool once and checks what it did:
#   cmake -DTUKA=<tool> -DARGS=<arguments, separated by |> -DEXIT=<status> [-DSTDERR=<regex>]
#         [-DSTDOUT=<regex>] [-DABSENT=<file that must not exist afterwards>]
#         -P run_tuka.cmake
# A run that fails with status 1 must say so in exactly one line on stderr.
string(REPLACE "|" ";" ARGS "${ARGS}")
if(ABSENT)
  file(REMOVE ${ABSENT})
endif()
execute_process(COMMAND ${TUKA} ${ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(context "tuka ${ARGS}\n--- exit ${status}\n--- stdout\n${out}--- stderr\n${err}")
include(${CMAKE_CURRENT_LIST_DIR}/check_tuka_run.cmake)
check_tuka_run("${status}" "${err}" "${context}")
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "stdout does not match '${STDOUT}'\n${context}")
endif()
if(EXIT EQUAL 1 AND NOT out STREQUAL "")
  message(FATAL_ERROR "expected nothing on stdout\n${context}")
endif()
if(ABSENT AND EXISTS ${ABSENT})
  message(FATAL_ERROR "${ABSENT} was written\n${context}")
endif()
