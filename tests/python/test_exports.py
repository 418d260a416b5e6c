"""The package's exports against the shipped shared library called by ctypes,
bit for bit, over thousands of seeded random set-ups (degenerate ones among
them), and the batch interface's shapes, broadcasting and refusals."""

import ctypes

import numpy as np
import pytest

import tuka

C = 299792458.0
A, E2 = 6378137.4, 0.006694380069977785
GEO_RADIUS = 42164.0e3


class SatState(ctypes.Structure):
    _fields_ = [(n, ctypes.c_double) for n in ("x", "y", "z", "vx", "vy", "vz")]


class GeoPoint(ctypes.Structure):
    _fields_ = [(n, ctypes.c_double) for n in ("lon", "lat", "height")]


class SearchBox(ctypes.Structure):
    _fields_ = [(n, ctypes.c_double) for n in ("latMin", "latMax", "lonMin", "lonMax")]


class LinePoint(ctypes.Structure):
    _fields_ = [(n, ctypes.c_double) for n in ("lat", "lon1", "lon2")]


class FixResult(ctypes.Structure):
    _fields_ = [("fix1", GeoPoint), ("fix2", GeoPoint)]


@pytest.fixture(scope="module")
def lib(library_path):
    lib = ctypes.CDLL(library_path)
    P = ctypes.POINTER
    d, i32 = ctypes.c_double, ctypes.c_int32
    lines = P(P(LinePoint)), P(i32)
    sigs = {
        "TwoStar_SCX": [P(SatState), P(SatState), P(GeoPoint), P(SearchBox), d, d, *lines],
        "TwoStar_PCX": [P(SatState), P(SatState), P(GeoPoint), P(SearchBox), d, d, d, d, *lines],
        "SingleStar_PCX": [P(SatState), P(SatState), P(SearchBox), d, d, *lines],
        "TwoStar_DTFO_DW": [P(SatState), P(SatState), P(GeoPoint), P(SearchBox)] + [d] * 6
                           + [P(FixResult)],
        "SingleStar_DFO_DW": [P(SatState)] * 3 + [P(SearchBox), d, d, d, P(FixResult)],
        "freeBuff": [P(LinePoint)],
    }
    for name, argtypes in sigs.items():
        getattr(lib, name).argtypes = argtypes
        getattr(lib, name).restype = None
    return lib


def ecef(lon, lat, h=0.0):
    lon, lat = np.radians(lon), np.radians(lat)
    n = A / np.sqrt(1 - E2 * np.sin(lat) ** 2)
    return np.stack([(n + h) * np.cos(lat) * np.cos(lon), (n + h) * np.cos(lat) * np.sin(lon),
                     (n * (1 - E2) + h) * np.sin(lat)], axis=-1)


def doppler(state, p):
    d = state[..., :3] - p
    return np.sum(d * state[..., 3:], axis=-1) / np.linalg.norm(d, axis=-1)


def two_satellite_set_ups(seed, n):
    """Two geostationary satellites 1-10 degrees apart with a drift, an emitter
    and a station within 25 degrees of them; measurements of that emitter with a
    little noise; one row in 20 made degenerate (NaN, a satellite at the centre,
    infinity, a huge delay)."""
    rng = np.random.default_rng(seed)
    lon1 = rng.uniform(-180, 180, n)
    lon2 = lon1 + rng.choice([-1, 1], n) * rng.uniform(1, 10, n)
    sats = []
    for lon in (lon1, lon2):
        r = GEO_RADIUS * np.stack([np.cos(np.radians(lon)), np.sin(np.radians(lon)),
                                   rng.normal(0, 1e-3, n)], axis=-1)
        sats.append(np.concatenate([r, rng.normal(0, 3, (n, 3))], axis=-1))
    mid = (lon1 + lon2) / 2
    emitter = ecef(mid + rng.uniform(-25, 25, n), rng.uniform(-50, 50, n))
    station = np.stack([mid + rng.uniform(-25, 25, n), rng.uniform(-50, 50, n),
                        rng.uniform(0, 500, n)], axis=-1)
    ref = ecef(station[:, 0], station[:, 1], station[:, 2])
    freq_t, freq_r = rng.uniform(1e9, 14e9, n), rng.uniform(1e9, 14e9, n)
    rd = lambda p: np.linalg.norm(sats[1][:, :3] - p, axis=-1) - np.linalg.norm(
        sats[0][:, :3] - p, axis=-1)
    tdoa_t = rd(emitter) / C + rng.normal(0, 1e-7, n)
    tdoa_r = rd(ref) / C
    fdoa_t = freq_t * (doppler(sats[1], emitter) - doppler(sats[0], emitter)) / C
    fdoa_r = freq_r * (doppler(sats[1], ref) - doppler(sats[0], ref)) / C
    fdoa_t += rng.normal(0, 0.01, n)
    bad = np.arange(n) % 20 == 7
    sats[0][bad & (np.arange(n) % 60 == 7), 0] = np.nan
    sats[1][bad & (np.arange(n) % 60 == 27), :3] = 0.0
    station[bad & (np.arange(n) % 60 == 47), 1] = np.inf
    tdoa_t[bad & (np.arange(n) % 40 == 27)] = 1.0
    return dict(sat1=sats[0], sat2=sats[1], ref_station=station, tdoa_target=tdoa_t,
                fdoa_target=fdoa_t, tdoa_ref=tdoa_r, fdoa_ref=fdoa_r, freq_target=freq_t,
                freq_ref=freq_r)


def one_satellite_set_ups(seed, n):
    """A low satellite on a circular orbit seen at three epochs 20-120 s apart,
    an emitter within 12 degrees of its track; one row in 20 degenerate."""
    rng = np.random.default_rng(seed)
    radius = rng.uniform(6.9e6, 7.6e6, n)
    speed = np.sqrt(3.986004418e14 / radius)
    incl, node = np.radians(rng.uniform(20, 100, n)), np.radians(rng.uniform(0, 360, n))
    u0, dt = rng.uniform(0, 2 * np.pi, n), rng.uniform(20, 120, n)
    p_axis = np.stack([np.cos(node), np.sin(node), np.zeros(n)], axis=-1)
    q_axis = np.stack([-np.sin(node) * np.cos(incl), np.cos(node) * np.cos(incl), np.sin(incl)],
                      axis=-1)
    states = []
    for k in range(3):
        u = (u0 + k * dt * speed / radius)[:, None]
        r = radius[:, None] * (np.cos(u) * p_axis + np.sin(u) * q_axis)
        v = speed[:, None] * (-np.sin(u) * p_axis + np.cos(u) * q_axis)
        states.append(np.concatenate([r, v], axis=-1))
    below = states[1][:, :3] / np.linalg.norm(states[1][:, :3], axis=-1, keepdims=True)
    lon = np.degrees(np.arctan2(below[:, 1], below[:, 0])) + rng.uniform(-12, 12, n)
    lat = np.clip(np.degrees(np.arcsin(below[:, 2])) + rng.uniform(-12, 12, n), -85, 85)
    x = ecef(lon, lat)
    freq = rng.uniform(0.1e9, 3e9, n)
    f01 = freq * (doppler(states[1], x) - doppler(states[0], x)) / C + rng.normal(0, 0.1, n)
    f02 = freq * (doppler(states[2], x) - doppler(states[0], x)) / C + rng.normal(0, 0.1, n)
    bad = np.arange(n) % 20 == 3
    states[2][bad, 4] = np.nan
    return dict(s0=states[0], s1=states[1], s2=states[2], fdoa01=f01, fdoa02=f02, freq=freq)


def bits(a):
    return np.ascontiguousarray(a, dtype=np.float64).view(np.uint64)


def c_state(row):
    return SatState(*row)


def c_point(row):
    return GeoPoint(*row)


def c_line(lib, function, *args):
    box, points, count = SearchBox(), ctypes.POINTER(LinePoint)(), ctypes.c_int32()
    function(*args[:-1], ctypes.byref(box), *args[-1], ctypes.byref(points), ctypes.byref(count))
    line = np.array([(points[i].lat, points[i].lon1, points[i].lon2)
                     for i in range(count.value)]).reshape(-1, 3)
    lib.freeBuff(points)
    return line, [box.latMin, box.latMax, box.lonMin, box.lonMax]


def c_fix(function, *args):
    box, result = SearchBox(), FixResult()
    function(*args[:-1], ctypes.byref(box), *args[-1], ctypes.byref(result))
    f1, f2 = result.fix1, result.fix2
    return ([[f1.lon, f1.lat, f1.height], [f2.lon, f2.lat, f2.height]],
            [box.latMin, box.latMax, box.lonMin, box.lonMax])


def assert_same_bits(batch_lines, batch_boxes, expected):
    for k, (line, box) in enumerate(expected):
        assert np.array_equal(bits(batch_boxes[k]), bits(box)), k
        assert batch_lines[k].shape == line.shape, k
        assert np.array_equal(bits(batch_lines[k]), bits(line)), k


def test_fix_exports_give_the_library_bits(lib):
    s = two_satellite_set_ups(2026, 2000)
    fixes, boxes = tuka.two_star_dtfo_dw(**s)
    assert fixes.shape == (2000, 2, 3) and boxes.shape == (2000, 4)
    for k in range(2000):
        fix, box = c_fix(lib.TwoStar_DTFO_DW, c_state(s["sat1"][k]), c_state(s["sat2"][k]),
                         c_point(s["ref_station"][k]),
                         [s[n][k] for n in ("tdoa_target", "fdoa_target", "tdoa_ref", "fdoa_ref",
                                            "freq_target", "freq_ref")])
        assert np.array_equal(bits(fixes[k]), bits(fix)), k
        assert np.array_equal(bits(boxes[k]), bits(box)), k
    # The corpus is not all misses: most set-ups fix, some find no second candidate.
    assert np.mean(fixes[:, 0, 0] != tuka.NO_FIX) > 0.8
    assert np.any(np.all(fixes[:, 1] == tuka.NO_FIX, axis=-1))

    s = one_satellite_set_ups(30, 1500)
    fixes, boxes = tuka.single_star_dfo_dw(**s)
    for k in range(1500):
        fix, box = c_fix(lib.SingleStar_DFO_DW, c_state(s["s0"][k]), c_state(s["s1"][k]),
                         c_state(s["s2"][k]), [s["fdoa01"][k], s["fdoa02"][k], s["freq"][k]])
        assert np.array_equal(bits(fixes[k]), bits(fix)), k
        assert np.array_equal(bits(boxes[k]), bits(box)), k
    assert np.mean(fixes[:, 0, 0] != tuka.NO_FIX) > 0.5


def test_line_exports_give_the_library_bits(lib):
    s = two_satellite_set_ups(7, 400)
    rows = range(400)
    st = lambda name, k: c_state(s[name][k])
    lines, boxes = tuka.two_star_scx(s["sat1"], s["sat2"], s["ref_station"], s["tdoa_target"],
                                     s["tdoa_ref"])
    assert_same_bits(lines, boxes, [
        c_line(lib, lib.TwoStar_SCX, st("sat1", k), st("sat2", k), c_point(s["ref_station"][k]),
               [s["tdoa_target"][k], s["tdoa_ref"][k]]) for k in rows])
    lines, boxes = tuka.two_star_pcx(s["sat1"], s["sat2"], s["ref_station"], s["fdoa_target"],
                                     s["fdoa_ref"], s["freq_target"], s["freq_ref"])
    assert_same_bits(lines, boxes, [
        c_line(lib, lib.TwoStar_PCX, st("sat1", k), st("sat2", k), c_point(s["ref_station"][k]),
               [s["fdoa_target"][k], s["fdoa_ref"][k], s["freq_target"][k], s["freq_ref"][k]])
        for k in rows])
    assert sum(len(line) > 0 for line in lines) > 300
    o = one_satellite_set_ups(8, 400)
    lines, boxes = tuka.single_star_pcx(o["s0"], o["s2"], o["fdoa02"], o["freq"])
    assert_same_bits(lines, boxes, [
        c_line(lib, lib.SingleStar_PCX, c_state(o["s0"][k]), c_state(o["s2"][k]),
               [o["fdoa02"][k], o["freq"][k]]) for k in rows])
    assert all(line.dtype == np.float64 and line.flags.c_contiguous for line in lines)


def test_rows_broadcast_and_any_layout_is_taken():
    s = two_satellite_set_ups(11, 5)
    one = {k: v[2] for k, v in s.items()}
    fixes, _ = tuka.two_star_dtfo_dw(**s)
    # One row or number for every set-up; Fortran order and float32-free input alike.
    single, _ = tuka.two_star_dtfo_dw(**one)
    assert single.shape == (1, 2, 3) and np.array_equal(bits(single[0]), bits(fixes[2]))
    mixed = dict(s, sat1=np.asfortranarray(s["sat1"]), ref_station=s["ref_station"][2],
                 freq_ref=float(s["freq_ref"][2]))
    mixed["ref_station"] = np.broadcast_to(s["ref_station"][2], (5, 3))
    expected, _ = tuka.two_star_dtfo_dw(**dict(s, ref_station=mixed["ref_station"],
                                               freq_ref=np.full(5, s["freq_ref"][2])))
    got, _ = tuka.two_star_dtfo_dw(**mixed)
    assert np.array_equal(bits(got), bits(expected))
    empty = {k: v[:0] for k, v in s.items()}
    fixes0, boxes0 = tuka.two_star_dtfo_dw(**empty)
    assert fixes0.shape == (0, 2, 3) and boxes0.shape == (0, 4)
    lines0, _ = tuka.two_star_scx(empty["sat1"], empty["sat2"], one["ref_station"],
                                  empty["tdoa_target"], 0.0)
    assert lines0 == []


@pytest.mark.parametrize("change, message", [
    (dict(sat1=np.zeros((5, 5))), r"sat1: expected shape \(6,\) or \(N, 6\)"),
    (dict(ref_station=np.zeros((5, 2))), r"ref_station: expected shape"),
    (dict(tdoa_target=np.zeros((5, 1))), r"tdoa_target: expected a number or shape \(N,\)"),
    (dict(fdoa_ref=np.zeros(4)), r"set-ups: the arguments give \[4, 5\] rows"),
    (dict(freq_target=["a"] * 5), r"could not convert|could not be converted"),
])
def test_ill_shaped_batches_are_refused(change, message):
    s = dict(two_satellite_set_ups(1, 5), **change)
    with pytest.raises(ValueError, match=message):
        tuka.two_star_dtfo_dw(**s)
