# scripts/tuka leaves standard output to the tool: with every set-up step
# talking on its standard output (apt-get, npm, cmake, stood in for here so
# that nothing is installed or built), `scripts/tuka fix F --json > out` is
# the JSON alone.
#   cmake -DSOURCE=<repository> -DTUKA=<built tuka> -DOUT=<folder> -P scripts_quiet.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/root/scripts ${OUT}/bin)
foreach(f scripts/tuka scripts/install-dependencies scripts/debian-packages.txt package-lock.json)
  get_filename_component(folder ${OUT}/root/${f} DIRECTORY)
  file(COPY ${SOURCE}/${f} DESTINATION ${folder})
endforeach()
# Stand-ins that chatter on standard output, as the real ones do.
set(chatter "#!/bin/sh\necho \"$(basename \"$0\") says: added 82 packages, Reading package lists...\"\n")
foreach(tool dpkg-query apt-get npm sudo)
  file(WRITE ${OUT}/bin/${tool} "${chatter}")
endforeach()
file(APPEND ${OUT}/bin/sudo "exec \"$@\"\n")
file(WRITE ${OUT}/bin/cmake "${chatter}mkdir -p build && ln -sf '${TUKA}' build/tuka\n")
file(CHMOD ${OUT}/bin/dpkg-query ${OUT}/bin/apt-get ${OUT}/bin/npm ${OUT}/bin/sudo ${OUT}/bin/cmake
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "PATH=${OUT}/bin:$ENV{PATH}" CDPATH=/tmp
          ${OUT}/root/scripts/tuka fix ${SOURCE}/examples/scenarios/two_satellites_measured.json --json
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scripts/tuka failed (${status}):\n${out}${err}")
endif()
string(JSON export ERROR_VARIABLE not_json GET "${out}" export)
if(not_json OR NOT export STREQUAL "TwoStar_DTFO_DW")
  message(FATAL_ERROR "standard output is not the JSON alone (${not_json}):\n${out}")
endif()
if(NOT err MATCHES "added 82 packages")
  message(FATAL_ERROR "the set-up's messages went missing instead of to standard error:\n${err}")
endif()
