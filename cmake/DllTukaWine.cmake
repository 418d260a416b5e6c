# Running cross-built Windows programs under Wine, from CTest.
#
# In a Windows cross build this finds Wine and makes it the emulator of
# every executable (CMAKE_CROSSCOMPILING_EMULATOR), with one Wine prefix
# inside the build tree and headless settings. Tests added with
# dll_tuka_add_windows_test() run under it, after a CTest fixture has
# started one persistent Wine server and initialised the prefix, and before
# another stops it: otherwise every test would start (and wait for) a server
# of its own.
#
#   dll_tuka_add_windows_test(NAME name COMMAND target [args...])
#
# Without Wine, such tests are reported as skipped; under CI (environment
# variable CI set) a missing Wine fails the configuration instead.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()

find_program(DLL_TUKA_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine
             NO_CMAKE_FIND_ROOT_PATH)
find_program(DLL_TUKA_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine /usr/lib64/wine
             NO_CMAKE_FIND_ROOT_PATH)
if(DLL_TUKA_WINE AND DLL_TUKA_WINESERVER)
  set(DLL_TUKA_WINE_FOUND TRUE)
else()
  set(DLL_TUKA_WINE_FOUND FALSE)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "Wine (wine64 and wineserver) not found, and CI runs the Windows tests "
                        "(Debian: apt-get install wine wine64)")
  endif()
  message(WARNING "Wine not found: the Windows tests will be skipped "
                  "(Debian: apt-get install wine wine64)")
endif()

set(DLL_TUKA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# Headless and quiet: no display, no debug channels, and no offer to install
# Mono or Gecko into a fresh prefix.
set(DLL_TUKA_WINE_ENVIRONMENT
  --unset=DISPLAY
  --unset=WAYLAND_DISPLAY
  WINEPREFIX=${DLL_TUKA_WINE_PREFIX}
  WINEDEBUG=-all
  WINEDLLOVERRIDES=mscoree,mshtml=)
if(DLL_TUKA_WINE_FOUND AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${DLL_TUKA_WINE_ENVIRONMENT}
                                    ${DLL_TUKA_WINE})
endif()

set(_dll_tuka_wine_scripts ${CMAKE_CURRENT_LIST_DIR}/wine)

# The fixture: one server and one initialised prefix for the whole run.
function(_dll_tuka_add_wine_fixture)
  if(TEST wine_server_start)
    return()
  endif()
  set(arguments -DWINE=${DLL_TUKA_WINE} -DWINESERVER=${DLL_TUKA_WINESERVER}
                -DPREFIX=${DLL_TUKA_WINE_PREFIX})
  add_test(NAME wine_server_start
           COMMAND ${CMAKE_COMMAND} -E env ${DLL_TUKA_WINE_ENVIRONMENT} ${CMAKE_COMMAND}
                   ${arguments} -P ${_dll_tuka_wine_scripts}/start_wine_server.cmake)
  add_test(NAME wine_server_stop
           COMMAND ${CMAKE_COMMAND} -E env ${DLL_TUKA_WINE_ENVIRONMENT} ${CMAKE_COMMAND}
                   ${arguments} -P ${_dll_tuka_wine_scripts}/stop_wine_server.cmake)
  set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
  set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
endfunction()

function(dll_tuka_add_windows_test)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME" "COMMAND")
  if(NOT ARG_NAME OR NOT ARG_COMMAND)
    message(FATAL_ERROR "dll_tuka_add_windows_test(NAME name COMMAND target [args...])")
  endif()
  if(NOT DLL_TUKA_WINE_FOUND)
    add_test(NAME ${ARG_NAME} COMMAND ${CMAKE_COMMAND} -E echo "Wine not found: not run")
    set_tests_properties(${ARG_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "Wine not found")
    return()
  endif()
  _dll_tuka_add_wine_fixture()
  # A target as the command runs under the target's emulator.
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_COMMAND})
  # A hung Wine must not hold the run: the caller may set a longer timeout.
  set_tests_properties(${ARG_NAME} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
endfunction()
