// Measurements on recordings for Python: the time and frequency difference
// of two recordings (files, as `tuka measure FIRST SECOND --json` measures
// them, or sample arrays with their rate), and the carriers of one
// satellite's recordings (`tuka measure --carrier --json`).
#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <complex>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings.h"
#include "io/format_text.h"
#include "io/input_error.h"
#include "io/utc_instant.h"
#include "recordings/carrier_estimate.h"
#include "recordings/channelizer.h"
#include "recordings/difference_measurement.h"
#include "recordings/measurement_report.h"
#include "recordings/read_carrier.h"
#include "recordings/resample.h"

namespace py = pybind11;
using tuka_tool::IqSignal;

namespace tuka_python {
namespace {

// What `tuka measure` takes beyond the recordings, with its defaults.
struct MeasureOptions {
  // Being set is what turns channel extraction on. Later code tests only center_hz and then
  // dereferences bandwidth_hz, so CheckOptions has to run first.
  std::optional<double> center_hz, bandwidth_hz;  // the carrier cut out, together or neither
  // Search limits handed to MeasureDifference as they are; an unset one is passed on unset.
  std::optional<double> max_delay_s, max_doppler_hz;
  double start_s = 0.0;
  // Unset passes no length to the reader along with start_s. MeasureArrays reads neither of the
  // two, so they matter for files only.
  std::optional<double> duration_s;
  bool resample = false;
  // Raw files.
  std::optional<double> rate_hz, center_frequency_hz;
  // Read only when rate_hz is set, since that is what makes ReadSignal describe the file as raw.
  std::string type = "cf32_le", start_time;
  unsigned threads = 1;
  unsigned power = 1;  // carriers: the M of M-PSK
};

// Empty text means no time was given and yields nullopt, while text that does not parse throws, so
// a mistyped time is never taken for a missing one. `name` opens the message.
std::optional<tuka_tool::UtcInstant> Instant(const std::string& text, const char* name) {
  if (text.empty()) return std::nullopt;
  const auto t = tuka_tool::ParseUtcInstant(text);
  if (!t) throw std::invalid_argument(std::string(name) + ": not an RFC 3339 UTC instant: " + text);
  return t;
}

// Each entry point calls this before any reading or measuring. The range of `power` is left to
// MeasureCarriers, the one function that uses it.
void CheckOptions(const MeasureOptions& o) {
  if (o.center_hz.has_value() != o.bandwidth_hz.has_value())
    throw std::invalid_argument("center and bandwidth go together");
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // along with zero and negative widths.
  if (o.bandwidth_hz && !(*o.bandwidth_hz > 0.0))
    throw std::invalid_argument("bandwidth: a positive number of Hz");
  if (o.threads == 0) throw std::invalid_argument("threads: at least 1");
}

// Reads one recording under the shared options, cutting out the channel if one is asked for.
// ReadCarrier receives `tuned_hz` by reference, and MeasureFiles quotes it as the file's own
// centre frequency.
IqSignal ReadSignal(const std::string& path, const MeasureOptions& o, double& tuned_hz) {
  std::optional<tuka_tool::RawRecordingOptions> raw;
  if (o.rate_hz) {
    // A given sample rate marks the file as raw; without one `raw` stays empty, and type, centre
    // frequency and start time are not looked at, so even a malformed start_time goes unnoticed.
    raw = tuka_tool::RawRecordingOptions{o.type, *o.rate_hz, o.center_frequency_hz,
                                         Instant(o.start_time, "start_time")};
  }
  tuka_tool::CarrierRequest request;
  request.raw = raw;
  request.span = {o.start_s, o.duration_s};
  request.threads = o.threads;
  if (o.center_hz) request.channel = tuka_tool::ChannelRequest{*o.center_hz, *o.bandwidth_hz};
  return tuka_tool::ReadCarrier(path, request, tuned_hz);
}

// Resampling, the measurement and its report, as the tool composes them.
std::string MeasurePair(const IqSignal& first, IqSignal second, const std::string& first_name,
                        const std::string& second_name, const MeasureOptions& o,
                        std::optional<std::string> mixed) {
  // Equal rates skip the resampler. `second` is taken by value because the resampled signal
  // replaces it, while `first` sets the rate and is left as it is.
  if (o.resample && second.sample_rate_hz != first.sample_rate_hz) {
    try {
      // The assignment happens only if Resample returns, so the handler below still sees the
      // original rate: 2500000 against 2000000 reads "from 2500000 to 2000000 S/s".
      second = tuka_tool::Resample(second, first.sample_rate_hz, o.threads);
    } catch (const std::invalid_argument&) {
      // Rethrown as InputError so that the message names the recording: its path for files,
      // "second" for arrays.
      throw tuka_tool::InputError(
          tuka_tool::Format("%s: --resample: no exact resampling from %.9g to %.9g S/s",
                            second_name.c_str(), second.sample_rate_hz, first.sample_rate_hz));
    }
  }
  tuka_tool::DifferenceRequest request;
  request.first_name = first_name;
  request.second_name = second_name;
  request.max_delay_s = o.max_delay_s;
  request.max_doppler_hz = o.max_doppler_hz;
  request.threads = o.threads;
  tuka_tool::DifferenceMeasurement m = tuka_tool::MeasureDifference(first, second, request);
  // Mixing was done before the measurement, so its note goes ahead of the corrections
  // MeasureDifference has already listed.
  if (mixed) m.corrections.insert(m.corrections.begin(), *mixed);
  if (o.resample && first.sample_rate_hz != second.sample_rate_hz)
    m.corrections.push_back("second resampled to the first's sample rate");
  return tuka_tool::DifferenceReportJson(m);
}

std::string MeasureFiles(const std::string& first_path, const std::string& second_path,
                         const MeasureOptions& o) {
  CheckOptions(o);
  // From here on only C++ data is used, so other Python threads may run. `o` still refers to the
  // caller's options object, which has to stay unchanged until the call returns.
  py::gil_scoped_release released;
  double tuned1 = 0, tuned2 = 0;
  const IqSignal first = ReadSignal(first_path, o, tuned1);
  const IqSignal second = ReadSignal(second_path, o, tuned2);
  std::optional<std::string> mixed;
  // Both files were cut to the same centre, each from its own tuning. With tunings of 100000000
  // and 100000250 Hz the note says "second +250.000 Hz".
  if (o.center_hz) {
    mixed = tuka_tool::Format(
        "both mixed from their own centre frequencies (%.3f and %.3f Hz, second %+.3f Hz) to "
        "--center %.3f Hz",
        tuned1, tuned2, tuned2 - tuned1, *o.center_hz);
  }
  return MeasurePair(first, second, first_path, second_path, o, mixed);
}

using Samples = py::array_t<std::complex<float>, py::array::c_style | py::array::forcecast>;

// Copies a NumPy array into a signal that owns its samples, so the measurement can later run
// without the GIL and without touching Python memory.
IqSignal SignalOf(const Samples& samples, double rate_hz, std::optional<double> center_hz,
                  const std::string& start_time, const char* name) {
  if (samples.ndim() != 1) throw std::invalid_argument(std::string(name) + ": a 1-D array");
  if (!(rate_hz > 0.0)) throw std::invalid_argument(std::string(name) + ": rate must be positive");
  IqSignal s;
  s.samples.resize(static_cast<std::size_t>(samples.shape(0)));
  // One flat copy is enough because the Samples type forces contiguous complex<float>, 8 bytes an
  // element. An empty array skips it and gives an empty signal.
  if (!s.samples.empty()) std::memcpy(s.samples.data(), samples.data(), s.samples.size() * 8);
  s.sample_rate_hz = rate_hz;
  // The flag tells an unknown centre from a real 0 Hz, since an absent value is stored as 0.0.
  s.center_frequency_known = center_hz.has_value();
  s.center_frequency_hz = center_hz.value_or(0.0);
  s.first_sample_time = Instant(start_time, name);
  return s;
}

std::string MeasureArrays(const Samples& first_samples, double first_rate_hz,
                          const Samples& second_samples, double second_rate_hz,
                          std::optional<double> first_center_hz,
                          std::optional<double> second_center_hz,
                          const std::string& first_start_time, const std::string& second_start_time,
                          const MeasureOptions& o) {
  CheckOptions(o);
  // Both conversions read Python arrays and therefore come before the GIL is released.
  IqSignal first =
      SignalOf(first_samples, first_rate_hz, first_center_hz, first_start_time, "first");
  IqSignal second =
      SignalOf(second_samples, second_rate_hz, second_center_hz, second_start_time, "second");
  py::gil_scoped_release released;
  std::optional<std::string> mixed;
  if (o.center_hz) {
    const tuka_tool::ChannelRequest channel{*o.center_hz, *o.bandwidth_hz};
    // Saved before the extraction replaces both signals, because the note has to quote the
    // frequencies they were mixed from.
    const double tuned1 = first.center_frequency_hz, tuned2 = second.center_frequency_hz;
    // Arrays get here the channel step that files get inside ReadCarrier, so both routes enter
    // MeasurePair in the same state.
    first = tuka_tool::ExtractChannel(first, channel, o.threads);
    second = tuka_tool::ExtractChannel(second, channel, o.threads);
    mixed = tuka_tool::Format(
        "both mixed from their own centre frequencies (%.3f and %.3f Hz, second %+.3f Hz) to "
        "--center %.3f Hz",
        tuned1, tuned2, tuned2 - tuned1, *o.center_hz);
  }
  return MeasurePair(first, second, "first", "second", o, mixed);
}

// Estimates the recordings one after another under the same options and reports them in the order
// given. An exception from any of them ends the call without a report.
std::string MeasureCarriers(const std::vector<std::string>& paths, const MeasureOptions& o) {
  CheckOptions(o);
  if (paths.empty()) throw std::invalid_argument("recordings: at least one");
  if (o.power < 1 || o.power > 16) throw std::invalid_argument("power: 1 to 16");
  py::gil_scoped_release released;
  std::vector<tuka_tool::NamedCarrier> carriers;
  for (const std::string& path : paths) {
    double tuned_hz = 0;
    // The signal is a temporary that is freed before the next file is read, so only one
    // recording's samples are held at a time. The path serves as the entry's name and is also
    // given to the estimator; tuned_hz is not used further.
    carriers.push_back({path, tuka_tool::EstimateCarrier(ReadSignal(path, o, tuned_hz), o.power,
                                                         path, o.threads)});
  }
  return tuka_tool::CarrierReportJson(carriers);
}

}  // namespace

void AddMeasure(py::module_& module) {
  using py::arg;
  // Registered before the functions that take it, so that pybind11 can show its Python name in
  // their signatures. Unset optionals appear as None.
  py::class_<MeasureOptions>(module, "MeasureOptions")
      .def(py::init<>())
      .def_readwrite("center_hz", &MeasureOptions::center_hz)
      .def_readwrite("bandwidth_hz", &MeasureOptions::bandwidth_hz)
      .def_readwrite("max_delay_s", &MeasureOptions::max_delay_s)
      .def_readwrite("max_doppler_hz", &MeasureOptions::max_doppler_hz)
      .def_readwrite("start_s", &MeasureOptions::start_s)
      .def_readwrite("duration_s", &MeasureOptions::duration_s)
      .def_readwrite("resample", &MeasureOptions::resample)
      .def_readwrite("rate_hz", &MeasureOptions::rate_hz)
      .def_readwrite("center_frequency_hz", &MeasureOptions::center_frequency_hz)
      .def_readwrite("type", &MeasureOptions::type)
      .def_readwrite("start_time", &MeasureOptions::start_time)
      .def_readwrite("threads", &MeasureOptions::threads)
      .def_readwrite("power", &MeasureOptions::power);
  module.def("measure_files", &MeasureFiles, arg("first"), arg("second"), arg("options"));
  module.def("measure_arrays", &MeasureArrays, arg("first"), arg("first_rate"), arg("second"),
             arg("second_rate"), arg("first_center"), arg("second_center"), arg("first_start_time"),
             arg("second_start_time"), arg("options"));
  module.def("measure_carriers", &MeasureCarriers, arg("recordings"), arg("options"));
}

}  // namespace tuka_python
