# tuka measure on recordings that tuka simulate --iq writes, and on bad ones.
set(TUKA_IQ2 ${TUKA_WORK}/iq_two_satellites)
set(TUKA_IQ1 ${TUKA_WORK}/iq_one_satellite)
file(MAKE_DIRECTORY ${TUKA_IQ2} ${TUKA_IQ1})
tuka_run(simulate_iq_two_satellites EXIT 0
  ARGS simulate ${TUKA_SCENARIOS}/two_satellites.json --iq ${TUKA_IQ2} --threads 4
       -o ${TUKA_IQ2}/scenario.json
  STDERR "warning: [^\n]*no instant [^\n]*core:datetime is a placeholder, 2026-12-24T12:00:00Z")
tuka_run(simulate_iq_one_satellite EXIT 0
  ARGS simulate ${TUKA_SCENARIOS}/one_satellite.json --iq ${TUKA_IQ1} -o ${TUKA_IQ1}/scenario.json)
set_tests_properties(tuka.cli.simulate_iq_two_satellites PROPERTIES FIXTURES_SETUP tuka_iq2)
set_tests_properties(tuka.cli.simulate_iq_one_satellite PROPERTIES FIXTURES_SETUP tuka_iq1)

# Recordings -> measure -> fix: both carriers of the wide recordings, then
# the fix lands inside its predicted 95 % ellipse; the carriers of three
# epochs likewise.
foreach(setup two one)
  set(dir ${TUKA_IQ2})
  if(setup STREQUAL "one")
    set(dir ${TUKA_IQ1})
  endif()
  add_test(NAME tuka.cli.measure_then_fix_${setup}_satellite
           COMMAND ${TUKA_RUN} -DSETUP=${setup} -DDIR=${dir}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/measure_then_fix.cmake)
endforeach()
set_tests_properties(tuka.cli.measure_then_fix_two_satellite PROPERTIES FIXTURES_REQUIRED tuka_iq2)
set_tests_properties(tuka.cli.measure_then_fix_one_satellite PROPERTIES FIXTURES_REQUIRED tuka_iq1)

tuka_run(measure_json EXIT 0
  ARGS measure ${TUKA_IQ2}/sat1 ${TUKA_IQ2}/sat2.sigmf-meta --center 3.95e9 --bandwidth 200e3
       --max-delay 1e-3 --max-doppler 200 --json --svg ${TUKA_WORK}/surface.svg
  STDOUT "\"tdoa\": -4\\.23[0-9]+e-05,\n  \"fdoa\": 40\\.8[0-9]+,\n  \"tdoaSigma\": [0-9.e-]+,\n  \"fdoaSigma\": [0-9.e-]+,\n  \"snrDb\": 1[0-9]\\.[0-9]+,\n  \"peakRatio\".*\"belowThreshold\": false")
set_tests_properties(tuka.cli.measure_json PROPERTIES FIXTURES_REQUIRED tuka_iq2
                                                      FIXTURES_SETUP tuka_surface)
add_test(NAME tuka.cli.measure_svg_is_well_formed
         COMMAND ${XMLLINT_TOOL} --noout ${TUKA_WORK}/surface.svg)
set_tests_properties(tuka.cli.measure_svg_is_well_formed PROPERTIES FIXTURES_REQUIRED tuka_surface)
tuka_run(measure_text EXIT 0
  ARGS measure ${TUKA_IQ2}/sat1 ${TUKA_IQ2}/sat2 --center 3.9e9 --bandwidth 200e3
  STDOUT "correction  both mixed from their own centre frequencies .*second \\+2500\\.000 Hz.*second starts \\+0\\.000173000 s after the first.*tdoa +\\+0\\.00014733[0-9]+ s +sigma [0-9.]+e-0[89] s\nfdoa +\\+37\\.[0-9]+ Hz.*above threshold")
set_tests_properties(tuka.cli.measure_text PROPERTIES FIXTURES_REQUIRED tuka_iq2)

# Bad recordings: one line naming the file and what is wrong.
set(TUKA_BAD_IQ ${TUKA_WORK}/bad_iq)
file(MAKE_DIRECTORY ${TUKA_BAD_IQ})
file(WRITE ${TUKA_BAD_IQ}/odd.ci8 "abc")
file(WRITE ${TUKA_BAD_IQ}/cf16.sigmf-meta "{\"global\": {\"core:datatype\": \"cf16_le\", \"core:sample_rate\": 1e6}}")
file(WRITE ${TUKA_BAD_IQ}/cf16.sigmf-data "abcd")
file(WRITE ${TUKA_BAD_IQ}/no_rate.sigmf-meta "{\"global\": {\"core:datatype\": \"ci8\"}}")
file(WRITE ${TUKA_BAD_IQ}/no_rate.sigmf-data "abcd")
file(WRITE ${TUKA_BAD_IQ}/no_data.sigmf-meta "{\"global\": {\"core:datatype\": \"ci8\", \"core:sample_rate\": 1e6}}")
file(WRITE ${TUKA_BAD_IQ}/noise.ci8 "0123456789abcdefghij0123456789abcdefghij0123456789abcdefghij0123456789abcdefghij")
tuka_run(measure_truncated_raw EXIT 1
  ARGS measure ${TUKA_BAD_IQ}/odd.ci8 ${TUKA_BAD_IQ}/odd.ci8 --rate 1e6 --type ci8
  STDERR "odd\\.ci8: truncated: 3 bytes is not a whole number of ci8 samples")
tuka_run(measure_unknown_datatype EXIT 1 ARGS measure ${TUKA_BAD_IQ}/cf16 ${TUKA_BAD_IQ}/cf16
  STDERR "cf16\\.sigmf-meta: core:datatype: unknown datatype 'cf16_le'")
tuka_run(measure_missing_rate EXIT 1 ARGS measure ${TUKA_BAD_IQ}/no_rate ${TUKA_BAD_IQ}/no_rate
  STDERR "no_rate\\.sigmf-meta: core:sample_rate: missing")
tuka_run(measure_missing_data EXIT 1 ARGS measure --carrier ${TUKA_BAD_IQ}/no_data
  STDERR "no_data\\.sigmf-data: cannot read")
tuka_run(measure_not_a_recording EXIT 1 ARGS measure ${TUKA_BAD_IQ}/none ${TUKA_BAD_IQ}/none
  STDERR "none: no [^\n]*none\\.sigmf-meta beside it; for a raw file give --rate and --type")
tuka_run(measure_no_overlap EXIT 1
  ARGS measure ${TUKA_BAD_IQ}/noise.ci8 ${TUKA_BAD_IQ}/noise.ci8 --rate 1e6 --type ci8
       --max-delay 1e-4
  STDERR "noise\\.ci8 and [^\n]*noise\\.ci8: the recordings do not overlap enough")
tuka_run(measure_scenario_of_other_setup EXIT 1
  ARGS measure ${TUKA_IQ2}/sat1 ${TUKA_IQ2}/sat2 --center 3.9e9 --bandwidth 200e3
       --scenario ${TUKA_SCENARIOS}/one_satellite.json --as target
  STDERR "one_satellite\\.json: --as target: the file is a one-satellite")
set_tests_properties(tuka.cli.measure_scenario_of_other_setup PROPERTIES FIXTURES_REQUIRED tuka_iq2)
tuka_run(measure_band_outside EXIT 1
  ARGS measure ${TUKA_IQ2}/sat1 ${TUKA_IQ2}/sat2 --center 4.1e9 --bandwidth 200e3
  STDERR "sat1: --center/--bandwidth: the band 4\\.1e\\+09 \\+- 100000 Hz is not inside")
set_tests_properties(tuka.cli.measure_band_outside PROPERTIES FIXTURES_REQUIRED tuka_iq2)

# Usage errors: exit status 2.
tuka_run(usage_measure_one_recording EXIT 2 ARGS measure a STDERR "two recordings")
tuka_run(usage_measure_center_alone EXIT 2 ARGS measure a b --center 1e9
         STDERR "--center and --bandwidth go together")
tuka_run(usage_measure_epochs_without_carrier EXIT 2
         ARGS measure a b --scenario s.json --as epochs STDERR "--as")
tuka_run(usage_measure_scenario_without_as EXIT 2 ARGS measure a b --scenario s.json
         STDERR "--as")
tuka_run(help_measure EXIT 0 ARGS measure --help STDOUT "Example:\n +tuka measure")

# The demo from recordings to map: the recordings' fixes near the truth.
tuka_run(demo_recordings EXIT 0 ARGS demo --out ${TUKA_WORK}/demo_recordings --recordings --threads 4
  STDOUT "from the recordings in [^\n]*two_satellites-recordings/\nmeasured   tdoaTarget 1\\.4733[0-9]+e-04 s .*fix1 +10[34]\\.[0-9]+ +2[12]\\.[0-9]+ .*from the recordings in [^\n]*one_satellite-recordings/.*fix[12] +115\\.0000")

# Time kept: the recordings carry the scenario's instant, and measure
# refuses recordings of another moment than the scenario's states.
set(TUKA_IQ_AT ${TUKA_WORK}/iq_at)
file(MAKE_DIRECTORY ${TUKA_IQ_AT})
tuka_run(simulate_iq_at_the_scenario_instant EXIT 0
  ARGS simulate ${TUKA_SCENARIOS}/two_satellites_tle.json --iq ${TUKA_IQ_AT} -o ${TUKA_IQ_AT}/scenario.json
  ABSENT ${TUKA_IQ_AT}/none)
set_tests_properties(tuka.cli.simulate_iq_at_the_scenario_instant PROPERTIES FIXTURES_SETUP tuka_iq_at)
tuka_run(measure_time_beyond_tolerance EXIT 1
  ARGS measure ${TUKA_IQ2}/sat1 ${TUKA_IQ2}/sat2 --center 3.9e9 --bandwidth 200e3
       --scenario ${TUKA_IQ_AT}/scenario.json --as target
  STDERR "sat1: core:datetime 2026-12-24T12:00:00Z is 179070 s from the instant of the scenario's states \\([^\n]*scenario\\.json, 2026-12-22T10:15:30Z\\), beyond --time-tolerance 1 s")
# Within a millisecond: the recordings carry the scenario's own instant.
tuka_run(measure_time_within_tolerance EXIT 0
  ARGS measure ${TUKA_IQ_AT}/sat1 ${TUKA_IQ_AT}/sat2 --center 3.9e9 --bandwidth 200e3
       --scenario ${TUKA_IQ_AT}/scenario.json --as target --time-tolerance 0.001)
set_tests_properties(tuka.cli.measure_time_beyond_tolerance tuka.cli.measure_time_within_tolerance
                     PROPERTIES FIXTURES_REQUIRED "tuka_iq_at;tuka_iq2")

# The frequency plan: the recordings of 2.8 GHz transponders hold the
# carriers at 11.45 GHz, which --center gives; freqTarget stays the uplink.
# Entered as freqTarget, the downlink read off the recordings is warned of.
set(TUKA_IQ_KU ${TUKA_WORK}/iq_ku)
file(MAKE_DIRECTORY ${TUKA_IQ_KU})
tuka_run(simulate_iq_translated EXIT 0
  ARGS simulate ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/ku_plan.json --iq ${TUKA_IQ_KU}
       -o ${TUKA_IQ_KU}/scenario.json)
tuka_run(simulate_downlink_entered EXIT 0
  ARGS simulate ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/ku_downlink_entered.json
       -o ${TUKA_IQ_KU}/downlink_entered.json)
set_tests_properties(tuka.cli.simulate_iq_translated tuka.cli.simulate_downlink_entered
                     PROPERTIES FIXTURES_SETUP tuka_iq_ku)
tuka_run(measure_translated_downlink EXIT 0
  ARGS measure ${TUKA_IQ_KU}/sat1 ${TUKA_IQ_KU}/sat2 --center 11.45e9 --bandwidth 200e3
       --scenario ${TUKA_IQ_KU}/scenario.json --as target
  STDOUT "tdoa")
tuka_run(measure_warns_of_downlink_entered EXIT 0
  ARGS measure ${TUKA_IQ_KU}/sat1 ${TUKA_IQ_KU}/sat2 --center 11.45e9 --bandwidth 200e3
       --scenario ${TUKA_IQ_KU}/downlink_entered.json --as target
  STDERR "warning: [^\n]*downlink_entered\\.json: freqTarget 11\\.450000 GHz is --center, the carrier in the recordings, and lies in a downlink band")
set_tests_properties(tuka.cli.measure_translated_downlink tuka.cli.measure_warns_of_downlink_entered
                     PROPERTIES FIXTURES_REQUIRED tuka_iq_ku)
set_tests_properties(tuka.cli.measure_warns_of_downlink_entered PROPERTIES DEPENDS
                     tuka.cli.measure_translated_downlink)
# Raw files' options: once for all the recordings or once for each.
tuka_run(measure_raw_options_per_recording EXIT 2
  ARGS measure ${TUKA_BAD_IQ}/noise.ci8 ${TUKA_BAD_IQ}/noise.ci8 --type ci8
       --rate 1e6 --rate 1e6 --rate 1e6
  STDERR "--rate: give it once for all the recordings or once for each \\(2\\)")
tuka_run(measure_max_memory_too_small EXIT 1
  ARGS measure ${TUKA_IQ2}/sat1 ${TUKA_IQ2}/sat2 --center 3.9e9 --bandwidth 200e3 --max-memory 1
  STDERR "sat2[^\n]*: --max-memory 1 MB is too small")
set_tests_properties(tuka.cli.measure_max_memory_too_small PROPERTIES FIXTURES_REQUIRED tuka_iq2)
# Two carriers far apart leave no band to cut to: past the memory planned,
# the pair's first piece that fits is searched; its two carriers give two
# peaks, so no other piece is refined about it: that piece alone is stated,
# and said.
tuka_run(measure_leading_piece EXIT 0
  ARGS measure ${TUKA_IQ2}/sat1 ${TUKA_IQ2}/sat2 --max-memory 290
  STDOUT "^correction  measured over the first 0\\.0027[0-9]+ s of the 0\\.05 s [^\n]*within 277 MiB[^\n]*give --max-memory 659 \\(MB\\) to measure all of it.*WARNING     only the first piece is stated: the first piece places no peak")
set_tests_properties(tuka.cli.measure_leading_piece PROPERTIES FIXTURES_REQUIRED tuka_iq2)
# The range the emitter's search takes from the geometry.
add_test(NAME tuka.cli.measure_window_from_the_geometry
         COMMAND ${TUKA_RUN} -DDIR2=${TUKA_IQ2} -DDIR1=${TUKA_IQ1} -DWORK=${TUKA_WORK}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/measure_window.cmake)
set_tests_properties(tuka.cli.measure_window_from_the_geometry PROPERTIES
                     FIXTURES_REQUIRED "tuka_iq2;tuka_iq1")
