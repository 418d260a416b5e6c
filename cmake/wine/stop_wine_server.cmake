# Stops the Wine server of PREFIX and waits until it has gone.
execute_process(COMMAND ${WINESERVER} -k INPUT_FILE /dev/null RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${WINESERVER} -w INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
message(STATUS "Wine server for ${PREFIX} stopped")
