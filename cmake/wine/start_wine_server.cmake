# Starts a persistent Wine server for PREFIX and initialises the prefix.
# The environment (WINEPREFIX and the rest) comes from the caller. Output
# goes to files: the server and Wine's services outlive this script, and must
# not hold CTest's pipes open.
file(MAKE_DIRECTORY ${PREFIX})
set(log ${PREFIX}/../wine-server.log)
execute_process(COMMAND ${WINESERVER} -p
                INPUT_FILE /dev/null OUTPUT_FILE ${log} ERROR_FILE ${log}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${log} output)
  message(FATAL_ERROR "wineserver -p failed (${status}):\n${output}")
endif()
set(boot_log ${PREFIX}/../wineboot.log)
execute_process(COMMAND ${WINE} wineboot -i
                INPUT_FILE /dev/null OUTPUT_FILE ${boot_log} ERROR_FILE ${boot_log}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${boot_log} output)
  message(FATAL_ERROR "wineboot -i failed (${status}):\n${output}")
endif()
message(STATUS "Wine server running for ${PREFIX}")
