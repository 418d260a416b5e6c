"""Measurements through the package equal the tool's on the recordings that
`tuka simulate --iq` writes: files and the same samples as arrays, the walk
from two pairs of recordings to a fix, the carriers of three epochs, and the
tool's refusals."""

import json

import numpy as np
import pytest

import tuka
from conftest import EXAMPLES, run_tool, tool_error, tool_json


@pytest.fixture(scope="module")
def two(tmp_path_factory):
    folder = tmp_path_factory.mktemp("two")
    assert run_tool("simulate", EXAMPLES / "scenarios/two_satellites.json", "--iq", folder,
                    "--threads", "2", "-o", folder / "scenario.json")[0] == 0
    return folder


@pytest.fixture(scope="module")
def one(tmp_path_factory):
    folder = tmp_path_factory.mktemp("one")
    assert run_tool("simulate", EXAMPLES / "scenarios/one_satellite.json", "--iq", folder,
                    "-o", folder / "scenario.json")[0] == 0
    return folder


TARGET = dict(center=3.9e9, bandwidth=200e3)
REFERENCE = dict(center=3.95e9, bandwidth=200e3, max_delay=1e-3, max_doppler=200)


def arguments(options):
    names = {"center": "--center", "bandwidth": "--bandwidth", "max_delay": "--max-delay",
             "max_doppler": "--max-doppler", "duration": "--duration", "start": "--start"}
    return [x for k, v in options.items() for x in (names[k], repr(v))]


@pytest.mark.parametrize("options", [TARGET, REFERENCE, dict(TARGET, start=0.01, duration=0.03)],
                         ids=["target", "reference", "span"])
def test_measure_is_what_the_tool_prints(two, options):
    expected = tool_json("measure", two / "sat1", two / "sat2", "--json", *arguments(options))
    assert tuka.measure(two / "sat1", two / "sat2", **options) == expected


def recording(base):
    meta = json.loads(base.with_suffix(".sigmf-meta").read_text())
    capture = meta["captures"][0]
    return (np.fromfile(base.with_suffix(".sigmf-data"), dtype="<c8"),
            meta["global"]["core:sample_rate"], capture["core:frequency"],
            capture["core:datetime"])


def test_arrays_measure_as_their_recordings(two):
    s1, rate, f1, t1 = recording(two / "sat1")
    s2, _, f2, t2 = recording(two / "sat2")
    from_files = tuka.measure(two / "sat1", two / "sat2", **TARGET)
    from_arrays = tuka.measure(s1, s2, rate, first_center=f1, second_center=f2, start_time=t1,
                               second_start_time=t2, **TARGET)
    assert from_arrays == from_files


def test_two_pairs_of_recordings_to_the_tools_fix(two, tmp_path):
    # The tool: measure into a copy of the scenario, then fix it. The ranges
    # are given, so that the tool searches what the package does (with
    # --scenario alone it takes the emitter's range from the geometry).
    measured = tmp_path / "measured.json"
    measured.write_text((two / "scenario.json").read_text())
    target = dict(TARGET, max_delay=1e-3, max_doppler=200)
    for as_, options in (("reference", REFERENCE), ("target", target)):
        assert run_tool("measure", two / "sat1", two / "sat2", *arguments(options),
                        "--scenario", measured, "--as", as_)[0] == 0
    # The package: the same in memory.
    scenario = tuka.read_scenario(two / "scenario.json", use="geometry")
    for as_, options in (("reference", REFERENCE), ("target", target)):
        scenario = tuka.with_measurement(scenario, tuka.measure(two / "sat1", two / "sat2",
                                                                **options), as_)
    assert scenario == json.loads(measured.read_text())
    result = tuka.fix(scenario, window="specified")
    assert result == tool_json("fix", measured, "--json", "--window", "specified")
    assert result["candidates"]["fix1"]["toTruthKm"] < result["candidates"]["fix1"]["error"][
        "a95Km"]


def test_carriers_of_three_epochs_are_the_tools(one, tmp_path):
    epochs = [one / f"epoch{k}" for k in range(3)]
    carriers = tuka.measure_carriers(epochs)
    assert carriers == tool_json("measure", "--carrier", *epochs, "--json")
    measured = tmp_path / "measured.json"
    measured.write_text((one / "scenario.json").read_text())
    assert run_tool("measure", "--carrier", *epochs, "--scenario", measured, "--as",
                    "epochs")[0] == 0
    scenario = tuka.with_measurement(tuka.read_scenario(one / "scenario.json", use="geometry"),
                                     carriers, "epochs")
    assert tuka.fix(scenario) == tuka.fix(measured)


def test_the_tools_refusals(two, tmp_path):
    missing = tmp_path / "nothing"
    with pytest.raises(tuka.InputError) as raised:
        tuka.measure(missing, two / "sat2")
    assert str(raised.value) == tool_error("measure", missing, two / "sat2")
    # A band outside the recordings.
    with pytest.raises(tuka.InputError) as raised:
        tuka.measure(two / "sat1", two / "sat2", center=1e9, bandwidth=200e3)
    assert str(raised.value) == tool_error("measure", two / "sat1", two / "sat2", "--center",
                                           "1e9", "--bandwidth", "200e3")
    with pytest.raises(ValueError, match="center and bandwidth go together"):
        tuka.measure(two / "sat1", two / "sat2", center=3.9e9)
    with pytest.raises(ValueError, match="rate"):
        tuka.measure(np.zeros(10, np.complex64), np.zeros(10, np.complex64))
    below = {"tdoa": 0.0, "fdoa": 0.0, "tdoaSigma": 1.0, "fdoaSigma": 1.0, "belowThreshold": True}
    with pytest.raises(tuka.InputError, match="below the threshold"):
        tuka.with_measurement({}, below, "target")
