"""Satellite states through the package equal `tuka ephemeris --json` for
every kind of file the tool reads, from instants of any kind, and a
scenario's satellite record gives the same."""

import datetime
import json

import numpy as np
import pytest

import tuka
from conftest import EXAMPLES, SOURCE_DIR, tool_error, tool_json

TLE = EXAMPLES / "scenarios/satellites.tle"
OEM = SOURCE_DIR / "tests/tuka/orbits/oem"
STATION = SOURCE_DIR / "tests/tuka/cli/geostationary_station.json"
STATE_KEYS = ("x", "y", "z", "vx", "vy", "vz")


# Element sets, an ephemeris message in KVN (two segments, with covariance;
# TAI; a usable span) and in XML, and station data, each over a series with a
# fractional step and with Earth orientation given or not.
@pytest.mark.parametrize("path, satellite, at, step, count, orientation", [
    (TLE, "91001", "2026-12-22T00:00:00Z", 1800.25, 49, {}),
    (TLE, "91002", "2026-12-22T00:00:00Z", 1800.25, 49, dict(dut1=-0.2, xp=0.1, yp=0.35)),
    (OEM / "geo_eme2000_utc.oem", "", "2026-12-22T03:15:00Z", 60.5, 25,
     dict(dut1=-0.2345, xp=0.1234, yp=0.3456)),
    (OEM / "geo_itrf_gps.oem", "GEO-FIXED", "2026-12-22T00:10:00Z", 37.0, 60, {}),
    (OEM / "leo_gcrf_tai.oem", "2026-900A", "2026-12-22T00:00:00Z", 30.25, 50, dict(dut1=0.1)),
    (OEM / "leo_gcrf_tai.xml", "", "2026-12-22T00:00:00Z", 30.25, 50, {}),
    (STATION, "", "2026-12-22T00:00:00Z", 7200.5, 30, dict(xp=0.2, yp=-0.3)),
])
def test_states_are_the_tools(path, satellite, at, step, count, orientation):
    flags = [x for k, v in orientation.items() for x in (f"--{k}", repr(v))]
    flags += ["--satellite", satellite] if satellite else []
    seconds = np.arange(count) * step
    to = tuka.ephemeris(path, seconds[-1:], since=at, satellite=satellite)["times"][0]
    expected = tool_json("ephemeris", path, "--at", at, "--to", to, "--step", repr(step),
                         "--json", *flags)
    rows = expected.pop("states")
    assert len(rows) == count
    got = tuka.ephemeris(path, seconds, since=at, satellite=satellite, **orientation)
    assert got.pop("times") == [r["time"] for r in rows]
    assert np.array_equal(got.pop("states"), [[r[k] for k in STATE_KEYS] for r in rows])
    assert np.array_equal(got.pop("subSatellite"),
                          [[r["lon"], r["lat"], r["height"]] for r in rows])
    assert got == expected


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
    # Instants an ephemeris message does not cover: between its segments, too
    # near a segment's end for its interpolation, outside its usable span; a
    # satellite it does not hold. One refused instant refuses the call.
    for path, satellite, instant in ((OEM / "geo_eme2000_utc.oem", "", "2026-12-22T02:30:00Z"),
                                     (OEM / "geo_eme2000_utc.oem", "", "2026-12-22T00:01:00Z"),
                                     (OEM / "geo_itrf_gps.oem", "", "2026-12-22T00:55:00Z"),
                                     (OEM / "leo_gcrf_tai.xml", "ISS", "2026-12-22T00:05:00Z")):
        with pytest.raises(tuka.InputError) as raised:
            tuka.ephemeris(path, ["2026-12-22T00:20:00Z", instant], satellite=satellite)
        args = ["--satellite", satellite] if satellite else []
        assert str(raised.value) == tool_error("ephemeris", path, "--at", instant, *args)
    with pytest.raises(ValueError, match=r"instants\[1\].*not an ISO 8601 time"):
        tuka.ephemeris(TLE, ["2026-12-22T00:00:00Z", "tomorrow"], satellite="91001")
    with pytest.raises(ValueError, match="dut1"):
        tuka.ephemeris(TLE, ["2026-12-22T00:00:00Z"], satellite="91001", dut1=2.0)


def test_scenario_records_of_every_source():
    texts = ["2026-12-22T00:20:00Z", "2026-12-22T00:27:30.5Z"]
    oem = OEM / "geo_itrf_gps.oem"
    record = {"oemFile": oem.name, "at": "ignored"}
    assert np.array_equal(tuka.satellite_states(record, texts, source=oem.parent / "x.json"),
                          tuka.ephemeris(oem, texts)["states"])
    station = json.loads(STATION.read_text())
    assert np.array_equal(tuka.satellite_states(station, texts),
                          tuka.ephemeris(STATION, texts)["states"])
    # A state vector holds at its own instant: there it is converted, at any
    # other instant it is refused.
    vector = {"frame": "ITRF", "at": texts[0], "x": 42164e3, "y": 0.0, "z": 0.0, "vx": 0.0,
              "vy": 0.0, "vz": 0.0}
    assert np.array_equal(tuka.satellite_states(vector, texts[:1]),
                          [[42164e3, 0.0, 0.0, 0.0, 0.0, 0.0]])
    with pytest.raises(tuka.InputError, match="its own instant only"):
        tuka.satellite_states(vector, texts)
