# Writes a page with the tool, then checks it in the browser:
#   cmake -DWRITE=<command, arguments separated by |> -DREPORT=<file>
#         -DNODE=<node> -DCHECK=<check_page.mjs> -DCHECK_ARGS=<arguments separated by |>
#         -P run_browser_test.cmake
# What the command prints is kept in REPORT, for the check to compare.
string(REPLACE "|" ";" WRITE "${WRITE}")
string(REPLACE "|" ";" CHECK_ARGS "${CHECK_ARGS}")
execute_process(COMMAND ${WRITE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WRITE} failed (${status}):\n${out}${err}")
endif()
file(WRITE ${REPORT} "${out}")
execute_process(COMMAND ${NODE} ${CHECK} ${CHECK_ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the page failed its checks in the browser (${status})")
endif()
