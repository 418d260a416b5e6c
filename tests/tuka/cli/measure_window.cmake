# The range a measurement of the emitter searches, from the geometry of the
# scenario that simulate --iq wrote into DIR2 (two satellites) and DIR1
# (one satellite), on copies of them.
#   cmake -DTUKA=<tool> -DDIR2=<dir> -DDIR1=<dir> -DWORK=<dir> -P measure_window.cmake
function(run expected_status out_var err_var)
  execute_process(COMMAND ${TUKA} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "tuka ${ARGN}: exit ${status}, not ${expected_status}\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()
function(expect_match text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in\n${text}")
  endif()
endfunction()
set(target ${DIR2}/sat1 ${DIR2}/sat2 --center 3.9e9 --bandwidth 200e3)
set(file ${WORK}/measure_window.json)

# The emitter, with the station's values that the scenario holds: a range
# narrower than the default's (+-10 ms x +-1 kHz on 0.05 s) that holds the
# truth, 147.335 us and 37.867 Hz.
configure_file(${DIR2}/scenario.json ${file} COPYONLY)
run(0 out err measure ${target} --scenario ${file} --as target --json)
string(JSON source GET "${out}" searchRange source)
string(JSON low GET "${out}" searchRange geometryTdoa 0)
string(JSON high GET "${out}" searchRange geometryTdoa 1)
string(JSON flow GET "${out}" searchRange geometryFdoa 0)
string(JSON fhigh GET "${out}" searchRange geometryFdoa 1)
string(JSON tdoa GET "${out}" tdoa)
string(JSON fdoa GET "${out}" fdoa)
string(JSON max_delay GET "${out}" maxDelay)
string(JSON max_doppler GET "${out}" maxDoppler)
if(NOT source STREQUAL "geometry")
  message(FATAL_ERROR "range from ${source}, not the geometry:\n${out}")
endif()
# CMake compares integers only: nanoseconds and millihertz.
macro(scaled value factor var)
  execute_process(COMMAND /usr/bin/python3 -c "print(round(float('${value}') * ${factor}))"
                  OUTPUT_VARIABLE ${var} OUTPUT_STRIP_TRAILING_WHITESPACE)
endmacro()
scaled(${low} 1e9 low_ns)
scaled(${high} 1e9 high_ns)
scaled(${tdoa} 1e9 tdoa_ns)
scaled(${flow} 1e3 flow_mhz)
scaled(${fhigh} 1e3 fhigh_mhz)
scaled(${fdoa} 1e3 fdoa_mhz)
scaled(${max_delay} 1e9 half_ns)
scaled(${max_doppler} 1e3 half_mhz)
if(NOT (low_ns LESS 147335 AND high_ns GREATER 147335 AND flow_mhz LESS 37867
        AND fhigh_mhz GREATER 37867 AND tdoa_ns GREATER low_ns AND tdoa_ns LESS high_ns
        AND fdoa_mhz GREATER flow_mhz AND fdoa_mhz LESS fhigh_mhz
        AND half_ns LESS 10000000 AND half_mhz LESS 1000000))
  message(FATAL_ERROR "the geometry's range does not hold the truth or is not narrower than the default:\n${out}")
endif()
message(STATUS "geometry: tdoa ${low} to ${high} s, fdoa ${flow} to ${fhigh} Hz; measured ${tdoa} s, ${fdoa} Hz")

# An option wins, each on its own, and is warned of when it does not cover
# the geometry's range.
configure_file(${DIR2}/scenario.json ${file} COPYONLY)
run(0 out err measure ${target} --scenario ${file} --as target --max-delay 5e-4)
expect_match("${out}" "range       geometry and options \\(tdoa " "options win")
expect_match("${out}" "search      \\+-0\\.0005 s x fdoa \\+[0-9.]+ \\+-[0-9.]+ Hz" "options win")
expect_match("${err}" "warning: --max-delay 0\\.0005 s does not cover the tdoa the geometry allows" "options win")

# A station's tdoa 30 ms from its model is flagged, and the window it gives
# misses the emitter: refused, saying where the range came from.
configure_file(${DIR2}/scenario.json ${file} COPYONLY)
file(READ ${file} text)
string(JSON ref GET "${text}" tdoaRef)
execute_process(COMMAND /usr/bin/python3 -c "print(repr(float('${ref}') + 0.030))"
                OUTPUT_VARIABLE shifted OUTPUT_STRIP_TRAILING_WHITESPACE)
string(JSON text SET "${text}" tdoaRef ${shifted})
file(WRITE ${file} "${text}")
run(1 out err measure ${target} --scenario ${file} --as target)
expect_match("${err}" "warning: tdoaRef is \\+0\\.0[0-9]* s from the station's modelled tdoa, more than the downlinks' path difference can add" "inconsistent station")
expect_match("${err}" "the range came from the geometry of [^\n]*measure_window\\.json and its tdoaRef and fdoaRef" "inconsistent station")

# The station keeps the default range, and says why; one that is its model
# is not flagged.
configure_file(${DIR2}/scenario.json ${file} COPYONLY)
run(0 out err measure ${DIR2}/sat1 ${DIR2}/sat2 --center 3.95e9 --bandwidth 200e3
    --scenario ${file} --as reference)
expect_match("${out}" "range       default: the station's measured values hold the downlinks'" "station")
expect_match("${out}" "search      \\+-0\\.0100004 s x \\+-1000 Hz" "station")
if("${out}${err}" MATCHES "more than the downlinks")
  message(FATAL_ERROR "the simulated station, which is its model, flagged:\n${out}${err}")
endif()
# The second receiver's clock 2 ms late (its core:datetime moved, the same
# samples): the station's tdoa is then 2 ms from its model, more than the
# downlinks can add, and flagged.
set(clock ${WORK}/measure_window_clock)
file(REMOVE_RECURSE ${clock})
file(MAKE_DIRECTORY ${clock})
foreach(name sat1.sigmf-meta sat1.sigmf-data sat2.sigmf-data)
  file(CREATE_LINK ${DIR2}/${name} ${clock}/${name} SYMBOLIC)
endforeach()
file(READ ${DIR2}/sat2.sigmf-meta meta)
string(REPLACE "12:00:00.000173Z" "12:00:00.002173Z" meta "${meta}")
file(WRITE ${clock}/sat2.sigmf-meta "${meta}")
configure_file(${DIR2}/scenario.json ${file} COPYONLY)
run(0 out err measure ${clock}/sat1 ${clock}/sat2 --center 3.95e9 --bandwidth 200e3
    --scenario ${file} --as reference)
expect_match("${out}" "WARNING     tdoaRef is \\+0\\.0019[0-9]+ s from the station's modelled tdoa, more than the downlinks' path difference can add" "clock offset")

# The emitter measured on the other recordings (clock right) against that
# station, with options wide enough to find it: found, and flagged as
# outside what the geometry allows with this station.
run(0 out err measure ${target} --scenario ${file} --as target --max-delay 0.01
    --max-doppler 1000)
expect_match("${out}" "range       options \\(tdoa \\+0\\.00[0-9]+ to \\+0\\.00[0-9]+ s" "inconsistent pair")
expect_match("${out}" "WARNING     the tdoa lies outside what the geometry allows" "inconsistent pair")

# One satellite: the carriers' fdoas inside what the three epochs allow.
configure_file(${DIR1}/scenario.json ${file} COPYONLY)
run(0 out err measure --carrier ${DIR1}/epoch0 ${DIR1}/epoch1 ${DIR1}/epoch2 --scenario ${file}
    --as epochs)
expect_match("${out}" "expected    fdoa01 [-+][0-9.]+ to \\+[0-9.]+ Hz, fdoa02 " "epochs")
if(err MATCHES "lies outside")
  message(FATAL_ERROR "the simulated epochs' fdoas flagged as outside the geometry:\n${err}")
endif()
