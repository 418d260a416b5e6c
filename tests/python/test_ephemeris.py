"""Satellite states through the package equal `tuka ephemeris --json`, from
instants of any kind, and a scenario's satellite record gives the same."""

import datetime

import numpy as np
import pytest

import tuka
from conftest import EXAMPLES, SOURCE_DIR, tool_error, tool_json

TLE = EXAMPLES / "scenarios/satellites.tle"


@pytest.mark.parametrize("satellite, orientation", [
    ("91001", {}),
    ("91002", dict(dut1=-0.2, xp=0.1, yp=0.35)),
])
def test_states_are_the_tools(satellite, orientation):
    flags = [x for k, v in orientation.items() for x in (f"--{k}", repr(v))]
    expected = tool_json("ephemeris", TLE, "--satellite", satellite, "--at",
                         "2026-12-22T00:00:00Z", "--to", "2026-12-23T00:00:00.5Z", "--step",
                         "1800.25", "--json", *flags)
    rows = expected["states"]
    got = tuka.ephemeris(TLE, np.arange(len(rows)) * 1800.25, since="2026-12-22T00:00:00Z",
                         satellite=satellite, **orientation)
    assert got["times"] == [r["time"] for r in rows]
    assert np.array_equal(got["states"],
                          [[r[k] for k in ("x", "y", "z", "vx", "vy", "vz")] for r in rows])
    assert np.array_equal(got["subSatellite"], [[r["lon"], r["lat"], r["height"]] for r in rows])
    assert (got["satellite"], got["catalogueNumber"], got["epoch"]) == (
        expected["satellite"], expected["catalogueNumber"], expected["epoch"])


def test_instants_of_any_kind_and_a_scenario_record_agree():
    texts = ["2026-12-22T06:00:00Z", "2026-12-22T08:00:00.25+02:00"]
    by_text = tuka.ephemeris(TLE, texts, satellite="91001")["states"]
    as_datetime64 = np.array(["2026-12-22T06:00:00", "2026-12-22T06:00:00.25"],
                             dtype="datetime64[ms]")
    utc = datetime.timezone.utc
    as_datetime = [datetime.datetime(2026, 12, 22, 6, tzinfo=utc),
                   datetime.datetime(2026, 12, 22, 6, 0, 0, 250000)]
    for instants in (as_datetime64, as_datetime):
        assert np.array_equal(tuka.ephemeris(TLE, instants, satellite="91001")["states"],
                              by_text)
    record = {"tleFile": "satellites.tle", "satellite": "91001", "at": "ignored"}
    states = tuka.satellite_states(record, texts, source=EXAMPLES / "scenarios/x.json")
    assert np.array_equal(states, by_text)
    lines = [line for line in TLE.read_text().splitlines() if line.strip()][:3]
    assert np.array_equal(tuka.satellite_states({"tle": lines}, texts), by_text)


def test_the_tools_refusals():
    bad = SOURCE_DIR / "tests/tuka/cli/bad_input/bad_checksum.tle"
    for path, satellite in ((TLE, "nosuch"), (TLE, ""), (bad, "")):
        with pytest.raises(tuka.InputError) as raised:
            tuka.ephemeris(path, ["2026-12-22T00:00:00Z"], satellite=satellite)
        args = ["--satellite", satellite] if satellite else []
        assert str(raised.value) == tool_error("ephemeris", path, "--at", "2026-12-22T00:00:00Z",
                                               *args)
    with pytest.raises(ValueError, match=r"instants\[1\].*not an ISO 8601 time"):
        tuka.ephemeris(TLE, ["2026-12-22T00:00:00Z", "tomorrow"], satellite="91001")
    with pytest.raises(ValueError, match="dut1"):
        tuka.ephemeris(TLE, ["2026-12-22T00:00:00Z"], satellite="91001", dut1=2.0)
