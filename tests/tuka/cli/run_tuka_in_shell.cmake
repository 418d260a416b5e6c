# Runs a shell command line that calls the tool as "$TUKA", for what
# execute_process cannot set up (an empty argument, a standard output that
# is full or closed), and checks its exit status and standard error:
#   cmake -DTUKA=<tool> -DLINE=<shell command line> -DEXIT=<status> [-DSTDERR=<regex>]
#         -P run_tuka_in_shell.cmake
# A run that fails with status 1 must say so in exactly one line on stderr.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TUKA=${TUKA} sh -c "${LINE}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
set(context "${LINE}\n--- exit ${status}\n--- stderr\n${err}")
include(${CMAKE_CURRENT_LIST_DIR}/check_tuka_run.cmake)
check_tuka_run("${status}" "${err}" "${context}")
