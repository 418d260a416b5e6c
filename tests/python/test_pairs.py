"""`tuka pairs` ranks a catalogue's satellites in the order of an independent
first-order study of CEP95 (numpy: the fix's Jacobian, the measurement
covariance, the circular error of the east-north covariance by quadrature);
the package and the tool give the same study; bad input fails with the
tool's message."""

import json

import numpy as np
import pytest

import tuka
from conftest import EXAMPLES, tool_error, tool_json

C = 299792458.0
A, E2 = 6378137.4, 0.006694380069977785
AT = "2026-12-22T00:00:00Z"
REGION = (10.0, 30.0, 95.0, 115.0)
STEP = 2.5
STATIONS = [(116.3, 39.9, 50.0), (20.0, 10.0, 0.0), (100.0, -5.0, 10.0)]
CARRIERS = (3.9e9, 3.95e9)
NOISE = dict(tdoa_sigma=2e-7, fdoa_sigma=0.01, tdoa_ref_sigma=5e-8, fdoa_ref_sigma=0.002)


def element_set(number, inclination, mean_anomaly_shift):
    """The example's 110.5 E satellite moved along its orbit and tilted."""
    lines = (EXAMPLES / "scenarios/satellites.tle").read_text().splitlines()[1:3]
    one = lines[0][:2] + f"{number:5d}" + lines[0][7:68]
    anomaly = (float(lines[1][43:51]) + mean_anomaly_shift) % 360.0
    two = (lines[1][:2] + f"{number:5d}" + lines[1][7:8] + f"{inclination:8.4f}" +
           lines[1][16:43] + f"{anomaly:8.4f}" + lines[1][51:68])

    def checked(line):
        total = sum(int(ch) if ch.isdigit() else ch == "-" for ch in line)
        return line + str(total % 10)
    return [f"SAT {number}", checked(one), checked(two)]


# Neighbours east and west, tilted or not, one far beyond every station.
CATALOGUE = [(90001, 0.03, 0.0), (90002, 0.05, 2.5), (90003, 1.5, -3.0), (90004, 0.02, -8.0),
             (90005, 3.0, 6.0), (90006, 0.5, 15.0), (90007, 0.1, -25.0), (90008, 0.05, 95.0),
             (90009, 2.0, 40.0)]


@pytest.fixture(scope="module")
def catalogue(tmp_path_factory):
    path = tmp_path_factory.mktemp("catalogue") / "geo.tle"
    path.write_text("\n".join(line for entry in CATALOGUE for line in element_set(*entry)) + "\n")
    return path


def ecef(lon, lat, h=0.0):
    lon, lat = np.radians(lon), np.radians(lat)
    n = A / np.sqrt(1 - E2 * np.sin(lat) ** 2)
    return np.stack([(n + h) * np.cos(lat) * np.cos(lon), (n + h) * np.cos(lat) * np.sin(lon),
                     (n * (1 - E2) + h) * np.sin(lat)], axis=-1)


def up(lon, lat):
    lon, lat = np.radians(lon), np.radians(lat)
    return np.stack([np.cos(lat) * np.cos(lon), np.cos(lat) * np.sin(lon), np.sin(lat)], axis=-1)


def sees(state, lon, lat, h=0.0):
    return np.sum((state[:3] - ecef(lon, lat, h)) * up(lon, lat), axis=-1) >= 0


def cep95(cov):
    """Radius holding 95 % of a zero-mean Gaussian of 2x2 covariance `cov`:
    P(R) = integral over x of N(x; s1) erf(sqrt(R^2 - x^2) / (s2 sqrt 2)), by
    Gauss-Legendre in x = R sin t (100 nodes: smooth in t), solved for P = 0.95 by bisection."""
    from math import erf, sqrt
    l2, l1 = np.linalg.eigvalsh(cov)
    s1, s2 = sqrt(max(l1, 0.0)), sqrt(max(l2, 1e-300))
    t, w = np.polynomial.legendre.leggauss(100)
    erf_of = np.frompyfunc(erf, 1, 1)
    t, w = t * np.pi / 2, w * np.pi / 2

    def p(r):
        x = r * np.sin(t)
        inner = erf_of(np.sqrt(r * r - x * x) / (s2 * sqrt(2))).astype(float)
        return np.sum(w * r * np.cos(t) * np.exp(-x * x / (2 * s1 * s1)) * inner) / (
            s1 * sqrt(2 * np.pi))
    lo, hi = 0.0, 4 * (s1 + s2)
    for _ in range(56):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if p(mid) < 0.95 else (lo, mid)
    return (lo + hi) / 2


def region_cep95(s1, s2):
    """CEP95 (m) at each region point both satellites see: Cov = J^-1 S J^-T."""
    sr = (NOISE["tdoa_sigma"] ** 2 + NOISE["tdoa_ref_sigma"] ** 2) * C * C
    sf = NOISE["fdoa_sigma"] ** 2 + NOISE["fdoa_ref_sigma"] ** 2
    sigma = np.diag([sr, sf, 0.0])
    out = []
    for lat in np.arange(REGION[0], REGION[1] + 1e-9, STEP):
        for lon in np.arange(REGION[2], REGION[3] + 1e-9, STEP):
            if not (sees(s1, lon, lat) and sees(s2, lon, lat)):
                continue
            x = ecef(lon, lat)
            rows = []
            for s, sign in ((s2, 1), (s1, -1)):
                d = s[:3] - x
                u = d / np.linalg.norm(d)
                rows.append((sign * -u, sign * -(s[3:] - (u @ s[3:]) * u) / np.linalg.norm(d)))
            j = np.array([rows[0][0] + rows[1][0], CARRIERS[0] / C * (rows[0][1] + rows[1][1]),
                          x / np.array([A * A, A * A, A * A * (1 - E2)])])
            inverse = np.linalg.inv(j)
            cov = inverse @ sigma @ inverse.T
            lo, la = np.radians(lon), np.radians(lat)
            east = np.array([-np.sin(lo), np.cos(lo), 0.0])
            north = np.array([-np.sin(la) * np.cos(lo), -np.sin(la) * np.sin(lo), np.cos(la)])
            e = np.stack([east, north])
            out.append(cep95(e @ cov @ e.T))
    return out


def test_ranks_as_an_independent_first_order_study(catalogue):
    states = {number: tuka.ephemeris(catalogue, [AT], satellite=str(number))["states"][0]
              for number, _, _ in CATALOGUE}
    target = states[90001]
    study = []
    for number, state in states.items():
        if number == 90001:
            continue
        seeing = [k for k, s in enumerate(STATIONS) if sees(target, *s[:2], s[2]) and
                  sees(state, *s[:2], s[2])]
        # Without ephemeris errors the station does not move the emitter's
        # covariance: the best station is the first that sees both.
        median = np.median(region_cep95(target, state) or [np.inf])
        study.append((not seeing, median, number, (seeing or [0])[0]))
    study.sort()
    got = tuka.pairs("90001", catalogue, REGION, STATIONS, AT, *CARRIERS[:1],
                     freq_ref=CARRIERS[1], step=STEP, **NOISE)
    assert [c["catalogueNumber"] for c in got["candidates"]] == [s[2] for s in study]
    for c, (uncalibrated, median, _, station) in zip(got["candidates"], study):
        assert c["calibrated"] == (not uncalibrated)
        if np.isfinite(median):
            # Pairs whose lines nearly run together have a Jacobian of condition
            # ~1e9: rounding differs in the sixth digit there, the thirteenth elsewhere.
            assert c["cep95MedianKm"] == pytest.approx(median / 1000, rel=1e-4)
            assert c["station"] == station
        else:
            assert c["cep95MedianKm"] is None
    # The catalogue is not ranked by separation alone, and one pair cannot be calibrated.
    assert [c["catalogueNumber"] for c in got["candidates"]] != sorted(
        states, key=lambda n: np.linalg.norm(states[n][:3] - target[:3]))[1:]
    assert [c["calibrated"] for c in got["candidates"]][-1] is False


def tool_arguments(catalogue):
    return [catalogue, "--target", "90001", "--at", AT, "--region", ",".join(map(str, REGION)),
            *[x for s in STATIONS for x in ("--station", ",".join(map(str, s)))],
            "--freq-target", "3.9e9", "--freq-ref", "3.95e9", "--step", str(STEP),
            "--tdoa-sigma", "2e-7", "--fdoa-sigma", "0.01", "--tdoa-ref-sigma", "5e-8",
            "--fdoa-ref-sigma", "0.002"]


def test_the_package_and_the_tool_give_one_study(catalogue):
    expected = tool_json("pairs", *tool_arguments(catalogue), "--json")
    assert tuka.pairs("90001", catalogue, REGION, STATIONS, AT, 3.9e9, freq_ref=3.95e9,
                      step=STEP, **NOISE) == expected


@pytest.mark.parametrize("change, python", [
    ({"--target": "nosuch"}, dict(target="nosuch")),
    ({"--region": "30,10,95,115"}, dict(region=(30, 10, 95, 115))),
    ({"--step": "0.01", "--region": "-80,80,0,359"}, dict(step=0.01, region=(-80, 80, 0, 359))),
])
def test_bad_studies_fail_with_the_tools_message(catalogue, change, python):
    arguments = [str(a) for a in tool_arguments(catalogue)]
    for option, value in change.items():
        arguments[arguments.index(option) + 1] = value
    message = tool_error("pairs", *arguments)
    request = dict(target="90001", catalogue=catalogue, region=REGION, stations=STATIONS, at=AT,
                   freq_target=3.9e9, step=STEP, **NOISE)
    request.update(python)
    with pytest.raises(tuka.InputError) as raised:
        tuka.pairs(**request)
    assert str(raised.value) == message


def test_fleet_pairs_are_the_serial_ones(catalogue):
    import tuka.fleet
    requests = [dict(target=t, catalogue=catalogue, region=REGION, stations=STATIONS, at=AT,
                     freq_target=3.9e9, step=5.0, **NOISE) for t in ("90001", "90004")]
    assert tuka.fleet.pairs(requests, client="serial") == [tuka.pairs(**r) for r in requests]
