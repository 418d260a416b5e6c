// The five computing exports over N set-ups in one call, the GIL released
// while they run. Arrays arrive C-contiguous float64 and already broadcast
// to N (tuka/__init__.py does that); each row is passed to the export as the
// record it lays out (SatState: x y z vx vy vz; GeoPoint: lon lat height),
// so the results are the library's bits. Lines are copied out and released
// with freeBuff here: Python never holds the library's memory.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DLL_TUKA.h"
#include "bindings.h"

namespace py = pybind11;

namespace tuka_python {
namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The number of set-ups, checking that `array` holds N rows of `width`
// doubles (width 0: N scalars).
py::ssize_t Rows(const Doubles& array, py::ssize_t width, const char* name) {
  // Width 6 or 3 demands a two-dimensional array with exactly that many columns, so (5, 6) passes
  // for a satellite, while (6,) and (5, 3) are refused. Nothing after this checks a row's length:
  // StateRow and PointRow step through the raw doubles on the strength of it.
  const bool ok = width == 0 ? array.ndim() == 1 : array.ndim() == 2 && array.shape(1) == width;
  if (!ok) {
    throw std::invalid_argument(std::string(name) + ": expected shape (N" +
                                (width == 0 ? "" : ", " + std::to_string(width)) + ")");
  }
  return array.shape(0);
}

// N, the same for every argument.
py::ssize_t CommonRows(const std::vector<std::pair<const char*, const Doubles*>>& scalars,
                       const std::vector<std::tuple<const char*, const Doubles*, int>>& records) {
  // -1 means that no array has been counted yet. 0 cannot serve as the mark, because an empty
  // batch is a valid count that the other arrays must match.
  py::ssize_t n = -1;
  const auto agree = [&n](py::ssize_t rows, const char* name) {
    if (n >= 0 && rows != n) {
      throw std::invalid_argument(std::string(name) + ": " + std::to_string(rows) +
                                  " set-ups where the others have " + std::to_string(n));
    }
    n = rows;
  };
  // Records are compared before scalars, and the error names the first array that differs from
  // those before it. With 4 rows in every record and 3 values in tdoa_target, the message reads
  // "tdoa_target: 3 set-ups where the others have 4".
  for (const auto& [name, array, width] : records) agree(Rows(*array, width, name), name);
  for (const auto& [name, array] : scalars) agree(Rows(*array, 0, name), name);
  return n;
}

// Row i starts at double 6 * i, so row 2 starts at double 12. The copy relies on SatState being
// six doubles without padding and on the array being C-contiguous. The index is not checked: the
// caller keeps i below the count from CommonRows.
SatState StateRow(const double* data, py::ssize_t i) {
  SatState s;
  std::memcpy(&s, data + 6 * i, sizeof s);
  return s;
}

// As StateRow, with three doubles to a row: row 2 starts at double 6.
GeoPoint PointRow(const double* data, py::ssize_t i) {
  GeoPoint p;
  std::memcpy(&p, data + 3 * i, sizeof p);
  return p;
}

// Ties freeBuff to the smart pointer, so a line is released exactly once even when an exception
// cuts the batch short. unique_ptr does not call the deleter for a null pointer, so empty lines
// need no special case.
struct ReleaseLine {
  void operator()(LinePoint* points) const { freeBuff(points); }
};
using OwnedLine = std::unique_ptr<LinePoint, ReleaseLine>;

// The traced lines as (count, 3) arrays of lat, lon1, lon2, and the boxes
// as (N, 4) of latMin, latMax, lonMin, lonMax.
py::tuple LinesAndBoxes(std::vector<OwnedLine>& lines, const std::vector<std::int32_t>& counts,
                        const std::vector<SearchBox>& boxes) {
  // Creates Python objects from here on, so the caller must hold the GIL again.
  py::list out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    py::array_t<double> line({static_cast<py::ssize_t>(counts[i]), py::ssize_t{3}});
    // An empty line has a null address, which memcpy must not be given even for zero bytes; its
    // array keeps the shape (0, 3). Otherwise each sample is 3 doubles of 8 bytes, so 601 samples
    // copy 14424 bytes.
    if (counts[i] > 0) std::memcpy(line.mutable_data(), lines[i].get(), counts[i] * 3 * 8);
    // Releasing each line as soon as it is copied avoids holding two copies of the whole batch. If
    // a later allocation throws, the lines not yet reached are released with the vector.
    lines[i].reset();
    out.append(std::move(line));
  }
  py::array_t<double> box({static_cast<py::ssize_t>(boxes.size()), py::ssize_t{4}});
  if (!boxes.empty()) std::memcpy(box.mutable_data(), boxes.data(), boxes.size() * sizeof boxes[0]);
  return py::make_tuple(out, box);
}

// Both vectors must have the same length, since the one test on n guards both copies; FixAll sizes
// them alike. A FixResult is two GeoPoints of three doubles, so fix[i, 1, 0] is the longitude of
// the second candidate.
py::tuple FixesAndBoxes(const std::vector<FixResult>& fixes, const std::vector<SearchBox>& boxes) {
  const auto n = static_cast<py::ssize_t>(fixes.size());
  py::array_t<double> fix({n, py::ssize_t{2}, py::ssize_t{3}});
  py::array_t<double> box({n, py::ssize_t{4}});
  if (n > 0) {
    std::memcpy(fix.mutable_data(), fixes.data(), fixes.size() * sizeof fixes[0]);
    std::memcpy(box.mutable_data(), boxes.data(), boxes.size() * sizeof boxes[0]);
  }
  return py::make_tuple(fix, box);
}

// Runs `trace(i, box, points, count)` for every set-up without the GIL.
template <typename Trace>
py::tuple TraceAll(py::ssize_t n, Trace trace) {
  // All slots are sized before the loop, so the addresses handed to the export stay valid
  // throughout.
  std::vector<OwnedLine> lines(n);
  std::vector<std::int32_t> counts(n, 0);
  std::vector<SearchBox> boxes(n);
  {
    // Until this scope ends no Python object may be touched, so `trace` must work on raw pointers
    // alone. Leaving the block, normally or by an exception, takes the GIL back before any array
    // is built.
    py::gil_scoped_release released;
    for (py::ssize_t i = 0; i < n; ++i) {
      LinePoint* points = nullptr;
      trace(i, &boxes[i], &points, &counts[i]);
      // Ownership is taken straight after the call. If a later set-up throws std::bad_alloc, the
      // lines traced so far are still released.
      lines[i].reset(points);
    }
  }
  return LinesAndBoxes(lines, counts, boxes);
}

// The counterpart of TraceAll for fixes. Results are written straight into their slots and there
// is nothing to release; n = 0 gives arrays of shape (0, 2, 3) and (0, 4).
template <typename Fix>
py::tuple FixAll(py::ssize_t n, Fix fix) {
  std::vector<FixResult> fixes(n);
  std::vector<SearchBox> boxes(n);
  {
    py::gil_scoped_release released;
    for (py::ssize_t i = 0; i < n; ++i) fix(i, &boxes[i], &fixes[i]);
  }
  return FixesAndBoxes(fixes, boxes);
}

// The pattern of all five wrappers: check the shapes, take the raw pointers while the GIL is held,
// then hand over a lambda that captures those pointers by value. The arguments stay alive for the
// whole call, and with them the memory the pointers refer to.
py::tuple TwoStarScx(const Doubles& sat1, const Doubles& sat2, const Doubles& station,
                     const Doubles& tdoa_target, const Doubles& tdoa_ref) {
  const py::ssize_t n =
      CommonRows({{"tdoa_target", &tdoa_target}, {"tdoa_ref", &tdoa_ref}},
                 {{"sat1", &sat1, 6}, {"sat2", &sat2, 6}, {"ref_station", &station, 3}});
  const double *a = sat1.data(), *b = sat2.data(), *g = station.data();
  const double *tt = tdoa_target.data(), *tr = tdoa_ref.data();
  return TraceAll(n, [=](py::ssize_t i, SearchBox* box, LinePoint** points, std::int32_t* count) {
    // The export takes records by address, so each row is copied into a local that lives until the
    // call returns.
    const SatState s1 = StateRow(a, i), s2 = StateRow(b, i);
    const GeoPoint ref = PointRow(g, i);
    TwoStar_SCX(&s1, &s2, &ref, box, tt[i], tr[i], points, count);
  });
}

py::tuple TwoStarPcx(const Doubles& sat1, const Doubles& sat2, const Doubles& station,
                     const Doubles& fdoa_target, const Doubles& fdoa_ref,
                     const Doubles& freq_target, const Doubles& freq_ref) {
  const py::ssize_t n =
      CommonRows({{"fdoa_target", &fdoa_target},
                  {"fdoa_ref", &fdoa_ref},
                  {"freq_target", &freq_target},
                  {"freq_ref", &freq_ref}},
                 {{"sat1", &sat1, 6}, {"sat2", &sat2, 6}, {"ref_station", &station, 3}});
  const double *a = sat1.data(), *b = sat2.data(), *g = station.data();
  const double *ft = fdoa_target.data(), *fr = fdoa_ref.data();
  const double *nt = freq_target.data(), *nr = freq_ref.data();
  return TraceAll(n, [=](py::ssize_t i, SearchBox* box, LinePoint** points, std::int32_t* count) {
    const SatState s1 = StateRow(a, i), s2 = StateRow(b, i);
    const GeoPoint ref = PointRow(g, i);
    // Target comes before reference in each pair, and the frequency differences before the
    // carriers. All six are doubles, so the compiler would not notice a swap.
    TwoStar_PCX(&s1, &s2, &ref, box, ft[i], fr[i], nt[i], nr[i], points, count);
  });
}

py::tuple SingleStarPcx(const Doubles& sat_a, const Doubles& sat_b, const Doubles& fdoa,
                        const Doubles& freq) {
  // No station takes part, so the count comes from two records and two scalars.
  const py::ssize_t n =
      CommonRows({{"fdoa", &fdoa}, {"freq", &freq}}, {{"sat_a", &sat_a, 6}, {"sat_b", &sat_b, 6}});
  const double *a = sat_a.data(), *b = sat_b.data(), *f = fdoa.data(), *c = freq.data();
  return TraceAll(n, [=](py::ssize_t i, SearchBox* box, LinePoint** points, std::int32_t* count) {
    const SatState sa = StateRow(a, i), sb = StateRow(b, i);
    SingleStar_PCX(&sa, &sb, box, f[i], c[i], points, count);
  });
}

py::tuple TwoStarDtfoDw(const Doubles& sat1, const Doubles& sat2, const Doubles& station,
                        const Doubles& tdoa_target, const Doubles& fdoa_target,
                        const Doubles& tdoa_ref, const Doubles& fdoa_ref,
                        const Doubles& freq_target, const Doubles& freq_ref) {
  const py::ssize_t n =
      CommonRows({{"tdoa_target", &tdoa_target},
                  {"fdoa_target", &fdoa_target},
                  {"tdoa_ref", &tdoa_ref},
                  {"fdoa_ref", &fdoa_ref},
                  {"freq_target", &freq_target},
                  {"freq_ref", &freq_ref}},
                 {{"sat1", &sat1, 6}, {"sat2", &sat2, 6}, {"ref_station", &station, 3}});
  const double *a = sat1.data(), *b = sat2.data(), *g = station.data();
  const double *tt = tdoa_target.data(), *ft = fdoa_target.data();
  const double *tr = tdoa_ref.data(), *fr = fdoa_ref.data();
  const double *nt = freq_target.data(), *nr = freq_ref.data();
  return FixAll(n, [=](py::ssize_t i, SearchBox* box, FixResult* result) {
    const SatState s1 = StateRow(a, i), s2 = StateRow(b, i);
    const GeoPoint ref = PointRow(g, i);
    // Here the measurements go target first (time, frequency), then reference (time, frequency),
    // then the two carriers; grouping them by kind would compile and give wrong fixes.
    TwoStar_DTFO_DW(&s1, &s2, &ref, box, tt[i], ft[i], tr[i], fr[i], nt[i], nr[i], result);
  });
}

py::tuple SingleStarDfoDw(const Doubles& s0, const Doubles& s1, const Doubles& s2,
                          const Doubles& fdoa01, const Doubles& fdoa02, const Doubles& freq) {
  const py::ssize_t n = CommonRows({{"fdoa01", &fdoa01}, {"fdoa02", &fdoa02}, {"freq", &freq}},
                                   {{"s0", &s0, 6}, {"s1", &s1, 6}, {"s2", &s2, 6}});
  const double *a = s0.data(), *b = s1.data(), *c = s2.data();
  const double *f1 = fdoa01.data(), *f2 = fdoa02.data(), *nu = freq.data();
  return FixAll(n, [=](py::ssize_t i, SearchBox* box, FixResult* result) {
    // e0 is the epoch common to both differences, so the order of the three matters. The box
    // returned for the row is the window of epochs 0 and 2.
    const SatState e0 = StateRow(a, i), e1 = StateRow(b, i), e2 = StateRow(c, i);
    SingleStar_DFO_DW(&e0, &e1, &e2, box, f1[i], f2[i], nu[i], result);
  });
}

}  // namespace

// The names given here are the Python keywords and must follow the order of the C++ parameters.
// Since Doubles allows casting, integer arrays and nested lists are converted to float64 on the
// way in.
void AddBatchExports(py::module_& module) {
  using py::arg;
  module.def("two_star_scx", &TwoStarScx, arg("sat1"), arg("sat2"), arg("ref_station"),
             arg("tdoa_target"), arg("tdoa_ref"));
  module.def("two_star_pcx", &TwoStarPcx, arg("sat1"), arg("sat2"), arg("ref_station"),
             arg("fdoa_target"), arg("fdoa_ref"), arg("freq_target"), arg("freq_ref"));
  module.def("single_star_pcx", &SingleStarPcx, arg("sat_a"), arg("sat_b"), arg("fdoa"),
             arg("freq"));
  module.def("two_star_dtfo_dw", &TwoStarDtfoDw, arg("sat1"), arg("sat2"), arg("ref_station"),
             arg("tdoa_target"), arg("fdoa_target"), arg("tdoa_ref"), arg("fdoa_ref"),
             arg("freq_target"), arg("freq_ref"));
  module.def("single_star_dfo_dw", &SingleStarDfoDw, arg("s0"), arg("s1"), arg("s2"), arg("fdoa01"),
             arg("fdoa02"), arg("freq"));
}

}  // namespace tuka_python
