# Fails if the public header uses `long` or `long double` outside comments:
# long is 32 bits on Windows and 64 on Linux, long double 80 bits in MinGW and
# 64 in MSVC, so neither has one layout across the hosts of the library.
file(READ ${HEADER} text)
# Drop /* ... */ comments (never nested in C) and // comments.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" code "${text}")
string(REGEX REPLACE "//[^\n]*" "" code "${code}")
if(code MATCHES "(^|[^A-Za-z0-9_])long([^A-Za-z0-9_]|$)")
  message(FATAL_ERROR "${HEADER} uses long or long double")
endif()
if(NOT code MATCHES "typedef struct SatState")
  message(FATAL_ERROR "${HEADER}: record definitions not found; the check reads nothing")
endif()
