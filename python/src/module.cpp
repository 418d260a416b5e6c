// _tuka: the library and the tool's libraries for Python. The package tuka
// (tuka/__init__.py) is its public face; this module takes and returns
// contiguous float64 arrays and JSON text, and turns the tool's errors into
// Python exceptions with the tool's one-line messages.
#include <pybind11/pybind11.h>

#include "bindings.h"
#include "io/input_error.h"

namespace py = pybind11;

PYBIND11_MODULE(_tuka, module) {
  module.doc() = "The DLL_TUKA library and the tuka tool's libraries (use the package tuka)";
  module.attr("__version__") = TUKA_VERSION;
  // Bad input, in the words the tool prints after "tuka: ".
  py::register_exception<tuka_tool::InputError>(module, "InputError", PyExc_ValueError);
  tuka_python::AddBatchExports(module);
  tuka_python::AddDocuments(module);
  tuka_python::AddEphemeris(module);
  tuka_python::AddMeasure(module);
  tuka_python::AddPairs(module);
}
