# Writes a report (HTML and PDF) and the fix's JSON of the same file with the
# tool, then checks the page in the browser and the PDF's text:
#   cmake -DTUKA=<tuka> -DFILE=<scenario or campaign> -DOUT=<folder/name>
#         "-DEXTRA=<report arguments separated by |>" -DNODE=<node>
#         -DCHECK=<check_report.mjs> "-DCHECK_ARGS=<arguments separated by |>"
#         -P run_report_check.cmake
string(REPLACE "|" ";" EXTRA "${EXTRA}")
string(REPLACE "|" ";" CHECK_ARGS "${CHECK_ARGS}")
execute_process(COMMAND ${TUKA} report ${FILE} ${EXTRA} -o ${OUT}.html --pdf ${OUT}.pdf
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tuka report failed (${status}): ${err}")
endif()
execute_process(COMMAND ${TUKA} fix ${FILE} --json OUTPUT_FILE ${OUT}.fix.json
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tuka fix --json failed (${status}): ${err}")
endif()
execute_process(COMMAND ${NODE} ${CHECK} --page ${OUT}.html --pdf ${OUT}.pdf --fix ${OUT}.fix.json
                        --input ${FILE}
                        --screenshot ${OUT}.png ${CHECK_ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the report failed its checks (${status})")
endif()
