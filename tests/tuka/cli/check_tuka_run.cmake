# The checks every run of the tool in these tests shares, included by
# run_tuka.cmake and run_tuka_in_shell.cmake:
#   check_tuka_run(<status> <stderr> <context>) against EXIT and STDERR.
# A run that fails with status 1 must say so in exactly one line on stderr,
# after any warnings about its input (lines "tuka: warning: ...").
function(check_tuka_run status err context)
  if(NOT status STREQUAL EXIT)
    message(FATAL_ERROR "expected exit status ${EXIT}\n${context}")
  endif()
  string(REGEX REPLACE "^(tuka: warning: [^\n]*\n)+" "" failure "${err}")
  if(DEFINED STDERR AND NOT err MATCHES "${STDERR}" AND NOT failure MATCHES "${STDERR}")
    message(FATAL_ERROR "stderr does not match '${STDERR}'\n${context}")
  endif()
  # Numbers in messages are written as a reader writes them, never in 300
  # digits.
  string(REPEAT "[0-9]" 21 long_number)
  if(err MATCHES "${long_number}")
    message(FATAL_ERROR "a number of more than 20 digits on stderr\n${context}")
  endif()
  if(EXIT EQUAL 1)
    string(REGEX MATCHALL "\n" newlines "${failure}")
    list(LENGTH newlines lines)
    if(NOT lines EQUAL 1 OR NOT failure MATCHES "^tuka: ")
      message(FATAL_ERROR "expected one line 'tuka: ...' on stderr\n${context}")
    endif()
  endif()
endfunction()
