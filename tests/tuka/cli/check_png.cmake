# Renders an SVG with rsvg-convert and checks that a PNG of some size came out.
#   cmake -DRSVG=<rsvg-convert> -DSVG=<file> -DPNG=<file> -P check_png.cmake
file(REMOVE ${PNG})
execute_process(COMMAND ${RSVG} ${SVG} -o ${PNG} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${PNG})
  message(FATAL_ERROR "rsvg-convert failed (${status}): ${err}")
endif()
file(READ ${PNG} signature LIMIT 8 HEX)
file(SIZE ${PNG} size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR size LESS 10000)
  message(FATAL_ERROR "${PNG} is not a plausible PNG (${size} bytes, starts ${signature})")
endif()
