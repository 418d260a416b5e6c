// The parts of the extension _tuka, each adding its functions to the module.
#pragma once

#include <pybind11/pybind11.h>

namespace tuka_python {

// The library's exports over arrays of set-ups.
void AddBatchExports(pybind11::module_& module);

// Scenario and campaign files: read, written, fixed, drawn, Monte Carlo.
void AddDocuments(pybind11::module_& module);

// Earth-fixed states of satellites over instants.
void AddEphemeris(pybind11::module_& module);

// Time and frequency differences (and carriers) measured on recordings.
void AddMeasure(pybind11::module_& module);

// The second satellites of a catalogue ranked for a fix over a region.
void AddPairs(pybind11::module_& module);

}  // namespace tuka_python
