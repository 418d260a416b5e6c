# The fuzz targets, one per computing export; tests/fuzz/<name>.cpp each,
# with a seed corpus in tests/fuzz/corpus/<name without _fuzzer>/.
set(DLL_TUKA_FUZZERS
  two_star_scx_fuzzer
  two_star_pcx_fuzzer
  single_star_pcx_fuzzer
  two_star_dtfo_dw_fuzzer
  single_star_dfo_dw_fuzzer)
