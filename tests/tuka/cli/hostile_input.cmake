# Hostile input, by class: each case of a class a row of its table. Usage
# errors name the option\nrefusals are one line naming the file\nnothing a
# run reads is lost\nnothing that failed exits 0.
set(TUKA_HOSTILE ${TUKA_WORK}/hostile)
file(MAKE_DIRECTORY ${TUKA_HOSTILE})
set(TUKA_TLE_SCENARIO ${TUKA_SCENARIOS}/two_satellites_tle.json)
set(TUKA_TWO ${TUKA_SCENARIOS}/two_satellites.json)
set(TUKA_AT "--at 2026-12-22T00:00:00Z --to 2026-12-22T01:00:00Z --satellite 91001")

# Runs each "id%%shell line%%exit status%%stderr regex" of a table\n@ in the
# line is a folder of the case's own.
function(tuka_shell_table prefix)
  foreach(case ${ARGN})
    string(REPLACE "%%" ";" case "${case}")
    list(GET case 0 id)
    list(GET case 1 line)
    list(GET case 2 status)
    list(GET case 3 message)
    set(dir ${TUKA_HOSTILE}/${prefix}_${id})
    string(REPLACE "@" "${dir}" line "rm -rf @ && mkdir -p @ || exit 98\n${line}")
    tuka_shell(${prefix}_${id} EXIT ${status} STDERR "${message}" LINE "${line}")
    # A FIFO opened the old way blocks for ever: end such a run early.
    set_tests_properties(tuka.cli.${prefix}_${id} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()

# Numeric options: NaN, infinities, values out of range or beyond a double,
# sizes beyond the memory budget, seeds that would wrap.
set(M "'${TUKA_MEASURED}'")
tuka_shell_table(option
  "bandwidth_tiny%%\"$TUKA\" measure a b --center 1e9 --bandwidth 1e-30%%2%%--bandwidth: expected a number from 1 to 1e\\+11 Hz"
  "center_nan%%\"$TUKA\" measure a b --center nan --bandwidth 1e3%%2%%--center: expected a number"
  "max_doppler_nan%%\"$TUKA\" measure a b --max-doppler nan%%2%%--max-doppler: expected a number"
  "max_doppler_tiny%%\"$TUKA\" measure a b --max-doppler 1e-300%%2%%--max-doppler: expected a number from 0\\.001"
  "max_delay_huge%%\"$TUKA\" measure a b --max-delay 1e15%%2%%--max-delay: expected a number above 0 and at most 86400 s"
  "rate_huge%%\"$TUKA\" measure a b --rate 1e300%%2%%--rate: expected a number from 1 to 1e\\+11 S/s"
  "start_negative%%\"$TUKA\" measure a b --start -1%%2%%--start: expected a number from 0"
  "duration_inf%%\"$TUKA\" measure a b --duration inf%%2%%--duration: expected a number"
  "cn0_nan%%\"$TUKA\" simulate '${TUKA_TWO}' --cn0 nan%%2%%--cn0: expected a number from -20 to 150 dB-Hz"
  "cn0_ref_inf%%\"$TUKA\" simulate '${TUKA_TWO}' --cn0-ref inf%%2%%--cn0-ref: expected a number"
  "symbol_rate_huge%%\"$TUKA\" simulate '${TUKA_TWO}' --symbol-rate 1e300%%2%%--symbol-rate: expected a number from 1 to 1e\\+09 Bd"
  "iq_duration_tiny%%\"$TUKA\" simulate '${TUKA_TWO}' --iq @ --iq-duration 1e-300%%2%%--iq-duration: [^\n]* is 0 samples, fewer than the 64"
  "iq_duration_long%%\"$TUKA\" simulate '${TUKA_TWO}' --iq @ --iq-duration 86400%%2%%--iq-duration: [^\n]* would write [0-9.e+]+ GiB into [^\n]*, more than the [^\n]* free there"
  "iq_symbol_rate_memory%%\"$TUKA\" simulate '${TUKA_TWO}' --iq @ --symbol-rate 1e9 --iq-duration 10%%2%%--iq-duration: [^\n]* GiB into [^\n]* free there"
  "iq_seed_negative%%\"$TUKA\" simulate '${TUKA_TWO}' --iq-seed -1%%2%%--iq-seed: expected a whole number from 0 to 18446744073709551615"
  "iq_seed_wraps%%\"$TUKA\" simulate '${TUKA_TWO}' --iq-seed 18446744073709551616%%2%%--iq-seed: expected a whole number"
  "seed_negative%%\"$TUKA\" montecarlo ${M} --seed -1%%2%%--seed: expected a whole number from 0"
  "seed_wraps%%\"$TUKA\" montecarlo ${M} --seed 18446744073709551616%%2%%--seed: expected a whole number"
  "seed_fraction%%\"$TUKA\" montecarlo ${M} --seed 1.5%%2%%--seed: expected a whole number"
  "outlier_threshold_nan%%\"$TUKA\" fix ${M} --outlier-threshold nan%%2%%--outlier-threshold: expected a number above 0"
  "height_nan%%\"$TUKA\" fix ${M} --height nan%%2%%--height: expected a number from -10000 to 100000 m"
  "height_huge%%\"$TUKA\" fix ${M} --height 1e300%%2%%--height: expected a number from -10000"
  "ephemeris_step_inf%%\"$TUKA\" ephemeris '${TUKA_TLE}' ${TUKA_AT} --step inf%%2%%--step: expected a number above 0"
  "ephemeris_step_tiny%%\"$TUKA\" ephemeris '${TUKA_TLE}' ${TUKA_AT} --step 1e-300%%2%%--step: more than a million instants"
  "ephemeris_dut1_nan%%\"$TUKA\" ephemeris '${TUKA_TLE}' ${TUKA_AT} --dut1 nan%%2%%--dut1: expected a number from -1 to 1 s"
  "coverage_step_tiny%%\"$TUKA\" coverage ${M} --step 1e-300%%2%%--step"
  # Options that mean nothing alone, or nothing here.
  "scenario_empty%%\"$TUKA\" measure a b --scenario ''%%2%%--scenario: a name cannot be empty"
  "as_without_scenario%%\"$TUKA\" measure a b --as target%%2%%--as: [^\n]*give --scenario"
  "carrier_svg%%\"$TUKA\" measure --carrier a --svg m.svg%%2%%--svg: draws the cross-ambiguity surface of two recordings"
  "raw_type%%\"$TUKA\" measure a b --rate 1e3 --type cf64%%2%%--type: cf64 not in"
  "scenario_drop_outliers%%\"$TUKA\" fix ${M} --drop-outliers%%2%%--drop-outliers: drops a campaign's measurements"
  "recording_empty%%\"$TUKA\" measure '' b%%2%%RECORDING: a name cannot be empty")

# Nothing a run reads is written over: both files of a recording, a
# scenario's element file\nstandard output failing leaves no file changed.
# Each case checks the file it protects afterwards (exit 99: it changed).
set(TUKA_OEM ${PROJECT_SOURCE_DIR}/tests/tuka/orbits/oem/geo_eme2000_utc.oem)
set(IQ "\"$TUKA\" simulate '${TUKA_TWO}' --iq @ --iq-duration 0.01 -o @/s.json 2>/dev/null && cp @/sat1.sigmf-data @/sat1.data && cp @/sat2.sigmf-meta @/sat2.meta && cp @/s.json @/s.copy")
set(SAME "s=$?\ncmp -s @/sat1.data @/sat1.sigmf-data && cmp -s @/sat2.meta @/sat2.sigmf-meta && cmp -s @/s.copy @/s.json || exit 99\nexit $s")
set(MEASURE "\"$TUKA\" measure @/sat1 @/sat2 --center 3.9e9 --bandwidth 200e3 --max-delay 1e-3 --max-doppler 2000")
tuka_shell_table(protect
  "svg_over_data%%${IQ} && \"$TUKA\" measure @/sat1 @/sat2 --svg @/sat1.sigmf-data\n${SAME}%%1%%sat1\\.sigmf-data: is the input file"
  "svg_over_meta%%${IQ} && \"$TUKA\" measure @/sat1.sigmf-data @/sat2.sigmf-data --svg @/sat2.sigmf-meta\n${SAME}%%1%%sat2\\.sigmf-meta: is the input file"
  "scenario_over_meta%%${IQ} && ${MEASURE} --scenario @/sat2.sigmf-meta --as target\n${SAME}%%1%%sat2\\.sigmf-meta: is the input file"
  "simulate_over_recording%%${IQ} && \"$TUKA\" simulate '${TUKA_TWO}' --iq @ -o @/sat2.sigmf-meta\n${SAME}%%1%%sat2\\.sigmf-meta: named for two outputs"
  "scenario_stdout_full%%${IQ} && ${MEASURE} --scenario @/s.json --as target > /dev/full\n${SAME}%%1%%standard output: cannot write"
  "simulate_over_element_file%%cp '${TUKA_TLE_SCENARIO}' '${TUKA_TLE}' @/ && cp @/satellites.tle @/tle.copy && \"$TUKA\" simulate @/two_satellites_tle.json -o @/satellites.tle\ns=$?\ncmp -s @/tle.copy @/satellites.tle || exit 99\nexit $s%%1%%satellites\\.tle: is the input file"
  "simulate_over_oem_file%%cp '${TUKA_OEM}' @/sat.oem && cp @/sat.oem @/oem.copy && printf '{\"at\": \"2026-12-22T00:30:00Z\", \"sat1\": {\"oemFile\": \"sat.oem\"}, \"sat2\": {\"geostationary\": {\"epoch\": \"2026-12-22T00:00:00Z\", \"longitude\": -28.0}}, \"refStation\": {\"lon\": -30.0, \"lat\": 10.0, \"height\": 0.0}, \"freqTarget\": 3.9e9, \"freqRef\": 3.95e9, \"truth\": {\"lon\": -25.0, \"lat\": 5.0, \"height\": 0.0}}' > @/s.json && \"$TUKA\" simulate @/s.json -o @/sat.oem\ns=$?\ncmp -s @/oem.copy @/sat.oem || exit 99\nexit $s%%1%%sat\\.oem: is the input file"
  "campaign_simulate_over_element_file%%mkdir @/c @/scenarios && cp '${TUKA_CAMPAIGNS}/geo_elements.json' @/c/ && cp '${TUKA_TLE}' @/scenarios/ && cp @/scenarios/satellites.tle @/tle.copy && \"$TUKA\" simulate @/c/geo_elements.json -o @/scenarios/satellites.tle\ns=$?\ncmp -s @/tle.copy @/scenarios/satellites.tle || exit 99\nexit $s%%1%%satellites\\.tle: is the input file"
  "fix_map_stdout_full%%\"$TUKA\" fix ${M} --svg @/a.svg --geojson @/a.geojson > /dev/full\ns=$?\ntest -e @/a.svg -o -e @/a.geojson && exit 99\nexit $s%%1%%standard output: cannot write"
  "montecarlo_map_stdout_full%%\"$TUKA\" montecarlo ${M} --trials 10 --svg @/a.svg > /dev/full\ns=$?\ntest -e @/a.svg && exit 99\nexit $s%%1%%standard output: cannot write"
  "coverage_map_stdout_full%%\"$TUKA\" coverage '${TUKA_TWO}' --step 30 --svg @/a.svg > /dev/full\ns=$?\ntest -e @/a.svg && exit 99\nexit $s%%1%%standard output: cannot write"
  "iq_stdout_full%%\"$TUKA\" simulate '${TUKA_TWO}' --iq @ --iq-duration 0.001 > /dev/full\ns=$?\ntest -e @/sat1.sigmf-meta && exit 99\nexit $s%%1%%standard output: cannot write")

# Inputs that are not regular files: a FIFO would block the open for ever,
# a device might never end.
set(RAW "--rate 1e4 --type ci8")
tuka_shell_table(not_regular
  "scenario_fifo%%mkfifo @/s.json && \"$TUKA\" fix @/s.json%%1%%s\\.json: cannot read: not a regular file \\(a FIFO or pipe\\)"
  "recording_fifo%%mkfifo @/r.ci8 && \"$TUKA\" measure --carrier @/r.ci8 ${RAW}%%1%%r\\.ci8: cannot read: not a regular file"
  "metadata_fifo%%mkfifo @/r.sigmf-meta && : > @/r.sigmf-data && \"$TUKA\" measure --carrier @/r%%1%%r\\.sigmf-meta: cannot read: not a regular file"
  "data_fifo%%printf '{\"global\": {\"core:datatype\": \"ci8\", \"core:sample_rate\": 1e4}}' > @/r.sigmf-meta && mkfifo @/r.sigmf-data && \"$TUKA\" measure --carrier @/r%%1%%r\\.sigmf-data: cannot read: not a regular file"
  "archive_fifo%%mkfifo @/r.sigmf && \"$TUKA\" measure --carrier @/r.sigmf%%1%%r\\.sigmf: cannot read: not a regular file"
  "measure_scenario_fifo%%mkfifo @/s.json && \"$TUKA\" measure --carrier a b c --scenario @/s.json --as epochs%%1%%s\\.json: cannot read: not a regular file"
  "element_file_fifo%%cp '${TUKA_TLE_SCENARIO}' @/ && mkfifo @/satellites.tle && \"$TUKA\" simulate @/two_satellites_tle.json%%1%%satellites\\.tle: cannot read: not a regular file"
  "element_set_fifo%%mkfifo @/e.tle && \"$TUKA\" ephemeris @/e.tle --at 2026-12-22T00:00:00Z%%1%%e\\.tle: cannot read: not a regular file"
  "scenario_device%%\"$TUKA\" montecarlo /dev/zero%%1%%/dev/zero: cannot read: not a regular file \\(a character device\\)")

# Failure never passes as success: a recording with no signal, a file the
# command does not take.
set(CAMPAIGN ${TUKA_CAMPAIGNS}/geo_drift_measured.json)
tuka_shell_table(no_success
  "silence%%head -c 20000 /dev/zero > @/z.ci8 && \"$TUKA\" measure --carrier @/z.ci8 ${RAW}%%1%%z\\.ci8: no signal: every sample of the span is zero"
  "constant%%head -c 20000 /dev/zero | tr '\\0' A > @/c.ci8 && \"$TUKA\" measure --carrier @/c.ci8 ${RAW}%%1%%c\\.ci8: no signal: every sample of the span is the same \\(a constant\\)"
  "silence_pair%%head -c 20000 /dev/zero > @/z.ci8 && \"$TUKA\" measure @/z.ci8 @/z.ci8 ${RAW}%%1%%z\\.ci8: no signal: every sample of the span is zero"
  "constant_pair%%head -c 20000 /dev/zero | tr '\\0' A > @/c.ci8 && \"$TUKA\" measure @/c.ci8 @/c.ci8 ${RAW}%%1%%c\\.ci8: no signal: every sample of the span is the same"
  "noiseless_tone%%/usr/bin/python3 -c 'import array,math,sys\na=array.array(chr(102))\n[a.extend((math.cos(.3*i),math.sin(.3*i))) for i in range(4096)]\na.tofile(sys.stdout.buffer)' > @/t.cf32 && \"$TUKA\" measure --carrier @/t.cf32 --rate 1e4 --type cf32_le%%1%%t\\.cf32: no signal: the samples hold no noise"
  "capture_past_data%%printf '{\"global\": {\"core:datatype\": \"ci8\", \"core:sample_rate\": 1e4}, \"captures\": [{\"core:sample_start\": 0, \"core:frequency\": 1e9}, {\"core:sample_start\": 99999, \"core:frequency\": 2e9}]}' > @/r.sigmf-meta && head -c 2000 /dev/urandom > @/r.sigmf-data && \"$TUKA\" measure --carrier @/r%%1%%r\\.sigmf-meta: captures\\[1\\]\\.core:sample_start: 99999 is past the data"
  "sample_rate_huge%%printf '{\"global\": {\"core:datatype\": \"ci8\", \"core:sample_rate\": 1e30}}' > @/r.sigmf-meta && head -c 2000 /dev/urandom > @/r.sigmf-data && \"$TUKA\" measure @/r @/r --center 1e3 --bandwidth 1e3%%1%%r\\.sigmf-meta: core:sample_rate: not a number of samples per second from 1 to 1e\\+11"
  "metadata_duplicate_key%%printf '{\"global\": {\"core:datatype\": \"ci8\", \"core:datatype\": \"cu8\", \"core:sample_rate\": 1e4}}' > @/r.sigmf-meta && head -c 2000 /dev/urandom > @/r.sigmf-data && \"$TUKA\" measure --carrier @/r%%1%%r\\.sigmf-meta: field \"global\\.core:datatype\" given twice"
  "metadata_garbage%%printf '{\"global\": {\"core:datatype\": \"ci8\", \"core:sample_rate\": 1e4}}\\nxyz' > @/r.sigmf-meta && head -c 2000 /dev/urandom > @/r.sigmf-data && \"$TUKA\" measure --carrier @/r%%1%%r\\.sigmf-meta:2:1: malformed JSON"
  "one_sided_datetime%%${IQ} && sed -i '/core:datetime/d\ns/\"core:frequency\": \\([0-9.]*\\),/\"core:frequency\": \\1/' @/sat2.sigmf-meta && ${MEASURE}%%0%%^tuka: warning: [^\n]*sat1 gives its start time \\(core:datetime\\) and [^\n]*sat2 none: the starts are taken as simultaneous"
  "one_sided_tuning%%${IQ} && sed -i '/core:frequency/d' @/sat2.sigmf-meta && \"$TUKA\" measure @/sat1 @/sat2 --max-delay 1e-3 --max-doppler 3000%%0%%^tuka: warning: [^\n]*sat1 gives its tuning \\(core:frequency\\) and [^\n]*sat2 none"
  "no_tuning_to_cut%%${IQ} && sed -i '/core:frequency/d' @/sat2.sigmf-meta && ${MEASURE}%%1%%sat2: --center: the recording gives no tuning"
  "span_beyond_budget%%truncate -s 40G @/big.ci16 && \"$TUKA\" measure --carrier @/big.ci16 --rate 1e6 --type ci16_le\ns=$?\nrm -f @/big.ci16\nexit $s%%1%%big\\.ci16: --duration: a span of [0-9.]+ s \\([0-9.e+]+ samples\\) would need 80\\.0 GiB of memory, more than the 4\\.0 GiB"
  "coverage_campaign%%\"$TUKA\" coverage '${CAMPAIGN}'%%1%%geo_drift_measured\\.json: a campaign file: coverage studies the geometry of one scenario"
  "lines_campaign%%\"$TUKA\" lines '${CAMPAIGN}'%%1%%geo_drift_measured\\.json: a campaign file: lines traces the lines of one scenario"
  "measure_scenario_campaign%%\"$TUKA\" measure --carrier a b c --scenario '${CAMPAIGN}' --as epochs%%1%%geo_drift_measured\\.json: a campaign file: measure --scenario fills in a scenario")

# Names from a campaign file: shown, not obeyed, by the terminal\na NUL
# does not cut them short.
set(TUKA_ODD_CAMPAIGN ${CMAKE_CURRENT_SOURCE_DIR}/odd_input/control_characters_in_campaign.json)
tuka_run(control_characters_in_campaign EXIT 0 ARGS fix ${TUKA_ODD_CAMPAIGN}
  STDOUT "^campaign   \\\\x1B\\[31mred\\\\x1B\\[0m \\\\x07bell \\\\x00after-nul\n.*\n  08:00 \\\\x1B]0;title\\\\x07 \\\\x00tail tdoa ")
tuka_run(control_characters_in_campaign_montecarlo EXIT 0
  ARGS montecarlo ${TUKA_ODD_CAMPAIGN} --trials 2 --threads 1
  STDOUT "^campaign   \\\\x1B\\[31mred\\\\x1B\\[0m \\\\x07bell \\\\x00after-nul\n")
# The largest seed is a seed, kept to the last digit.
tuka_run(seed_largest EXIT 0
  ARGS montecarlo ${TUKA_MEASURED} --seed 18446744073709551615 --trials 5 --threads 1 --json
  STDOUT "\"seed\": 18446744073709551615,")
