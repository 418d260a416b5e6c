"""tuka: the DLL_TUKA library and the tuka tool for Python.

The library's exports over arrays of set-ups (bit for bit the C library's),
scenario and campaign files as dicts in their JSON formats, the fix that
``tuka fix --json`` prints, Monte Carlo, satellite states, measurements on
recordings and GeoJSON. Units are the JSON formats': metres, seconds, hertz,
degrees; states are Earth-fixed. Bad input raises :class:`InputError` (a
``ValueError``) with the one-line message the tool prints; what the tool
prints as a warning is a :class:`TukaWarning`. See docs/python.md.
"""

import collections
import datetime as _datetime
import json as _json
import os as _os
import warnings as _warnings

import numpy as _np

from . import _tuka
from ._tuka import InputError

__version__ = _tuka.__version__

__all__ = [
    "InputError", "TukaWarning", "LineBatch", "FixBatch", "NO_FIX",
    "two_star_scx", "two_star_pcx", "single_star_pcx", "two_star_dtfo_dw",
    "single_star_dfo_dw", "read_scenario", "write_scenario", "simulate", "fix",
    "geojson", "fixes_geojson", "lines", "coverage", "montecarlo", "ephemeris", "satellite_states",
    "measure", "measure_carriers", "with_measurement", "pairs",
]


class TukaWarning(UserWarning):
    """What the tool prints as "tuka: warning: ..." (elements far from their epoch)."""


# A candidate the export did not find holds this in its three fields.
NO_FIX = 999.0

LineBatch = collections.namedtuple("LineBatch", "lines boxes")
LineBatch.__doc__ = """Lines of N set-ups: `lines`, a list of N (M, 3) arrays of lat, lon1,
lon2 (degrees; -1 marks a missing lon2); `boxes`, (N, 4) of latMin, latMax, lonMin,
lonMax (degrees), the window each scan wrote."""
FixBatch = collections.namedtuple("FixBatch", "fixes boxes")
FixBatch.__doc__ = """Fixes of N set-ups: `fixes`, (N, 2, 3) of lon, lat, height for fix1
and fix2 (999 in all three where a candidate does not exist); `boxes` as LineBatch's."""


def _set_ups(records, scalars):
    """Every argument as a C-contiguous float64 array broadcast to N set-ups:
    records (name, value, width) to (N, width), scalars to (N,)."""
    arrays = []
    for name, value, width in records:
        a = _np.asarray(value, dtype=_np.float64)
        if a.ndim not in (1, 2) or a.shape[-1] != width:
            raise ValueError(f"{name}: expected shape ({width},) or (N, {width}), got {a.shape}")
        arrays.append(a.reshape(-1, width) if a.ndim == 2 else a[_np.newaxis, :])
    scalar_arrays = []
    for name, value in scalars:
        a = _np.asarray(value, dtype=_np.float64)
        if a.ndim > 1:
            raise ValueError(f"{name}: expected a number or shape (N,), got {a.shape}")
        scalar_arrays.append(a.reshape(-1))
    sizes = {a.shape[0] for a in arrays} | {a.shape[0] for a in scalar_arrays}
    n = 0 if 0 in sizes else max(sizes)
    if sizes - {1, n}:
        raise ValueError(f"set-ups: the arguments give {sorted(sizes)} rows; "
                         "each must give N or 1")
    out = [_np.ascontiguousarray(_np.broadcast_to(a, (n, a.shape[1]))) for a in arrays]
    out += [_np.ascontiguousarray(_np.broadcast_to(a, (n,))) for a in scalar_arrays]
    return out


def two_star_scx(sat1, sat2, ref_station, tdoa_target, tdoa_ref):
    """TwoStar_SCX over N set-ups: states (N, 6) x y z vx vy vz (m, m/s), stations
    (N, 3) lon lat (degrees) height (m), time differences (N,) in s (a single row
    or number is used for every set-up). Returns a LineBatch."""
    args = _set_ups([("sat1", sat1, 6), ("sat2", sat2, 6), ("ref_station", ref_station, 3)],
                    [("tdoa_target", tdoa_target), ("tdoa_ref", tdoa_ref)])
    return LineBatch(*_tuka.two_star_scx(*args))


def two_star_pcx(sat1, sat2, ref_station, fdoa_target, fdoa_ref, freq_target, freq_ref):
    """TwoStar_PCX over N set-ups (frequency differences and carriers in Hz).
    Returns a LineBatch."""
    args = _set_ups([("sat1", sat1, 6), ("sat2", sat2, 6), ("ref_station", ref_station, 3)],
                    [("fdoa_target", fdoa_target), ("fdoa_ref", fdoa_ref),
                     ("freq_target", freq_target), ("freq_ref", freq_ref)])
    return LineBatch(*_tuka.two_star_pcx(*args))


def single_star_pcx(sat_a, sat_b, fdoa, freq):
    """SingleStar_PCX over N set-ups (one satellite at two epochs). Returns a LineBatch."""
    args = _set_ups([("sat_a", sat_a, 6), ("sat_b", sat_b, 6)], [("fdoa", fdoa), ("freq", freq)])
    return LineBatch(*_tuka.single_star_pcx(*args))


def two_star_dtfo_dw(sat1, sat2, ref_station, tdoa_target, fdoa_target, tdoa_ref, fdoa_ref,
                     freq_target, freq_ref):
    """TwoStar_DTFO_DW over N set-ups. Returns a FixBatch."""
    args = _set_ups([("sat1", sat1, 6), ("sat2", sat2, 6), ("ref_station", ref_station, 3)],
                    [("tdoa_target", tdoa_target), ("fdoa_target", fdoa_target),
                     ("tdoa_ref", tdoa_ref), ("fdoa_ref", fdoa_ref),
                     ("freq_target", freq_target), ("freq_ref", freq_ref)])
    return FixBatch(*_tuka.two_star_dtfo_dw(*args))


def single_star_dfo_dw(s0, s1, s2, fdoa01, fdoa02, freq):
    """SingleStar_DFO_DW over N set-ups (one satellite at three epochs). Returns a FixBatch."""
    args = _set_ups([("s0", s0, 6), ("s1", s1, 6), ("s2", s2, 6)],
                    [("fdoa01", fdoa01), ("fdoa02", fdoa02), ("freq", freq)])
    return FixBatch(*_tuka.single_star_dfo_dw(*args))


# Scenario and campaign files.

def _document(path_or_dict, source):
    """The JSON text of a file (read as the tool reads it) or of a dict, and the
    name its messages give: the path, or `source` for a dict."""
    if isinstance(path_or_dict, (str, bytes, _os.PathLike)):
        path = _os.fsdecode(path_or_dict)
        return _tuka.read_text_file(path), path
    if isinstance(path_or_dict, dict):
        return _json.dumps(path_or_dict, allow_nan=False), source
    raise TypeError("expected a path or a dict in the scenario or campaign format")


def _warn(messages):
    for message in messages:
        _warnings.warn(message, TukaWarning, stacklevel=3)


def read_scenario(path_or_dict, use="measured", source="scenario"):
    """A scenario or campaign as the tool reads it back, as a dict in its JSON
    format. `use`: "measured" (the measured differences must be there),
    "simulation" (the truth) or "geometry" (neither)."""
    if use not in ("measured", "simulation", "geometry"):
        raise ValueError('use: "measured", "simulation" or "geometry"')
    text, name = _document(path_or_dict, source)
    normalised, warnings = _tuka.normalise(text, name, use)
    _warn(warnings)
    return _json.loads(normalised)


def write_scenario(document, path, use="geometry"):
    """Checks a scenario or campaign dict as the tool would read it and writes
    it to `path` in the tool's own form, atomically (all or nothing)."""
    text, _ = _document(document, _os.fsdecode(path))
    normalised, warnings = _tuka.normalise(text, _os.fsdecode(path), use)
    _warn(warnings)
    _tuka.write_files_together([(_os.fsdecode(path), normalised)])


def simulate(path_or_dict, source="scenario", output=""):
    """What ``tuka simulate FILE`` writes: the measurements the truth would give
    (with the file's noise), as a dict. `output`: where the result will be
    written, so that element files stay found from there."""
    text, name = _document(path_or_dict, source)
    simulated, warnings = _tuka.simulate(text, name, _os.fsdecode(output))
    _warn(warnings)
    return _json.loads(simulated)


def _fix_document(path_or_dict, window, height, outlier_threshold, drop_outliers, source,
                  want_geojson):
    text, name = _document(path_or_dict, source)
    out = _tuka.fix(text, name, str(window), height, float(outlier_threshold),
                    bool(drop_outliers), want_geojson)
    _warn(out.warnings)
    return out


def fix(path_or_dict, window="auto", height=None, outlier_threshold=3.0, drop_outliers=False,
        source="scenario"):
    """What ``tuka fix FILE --json`` prints, as a dict: a scenario's candidates
    with their ellipses, or a campaign's fused fix. The options are the tool's
    (--window, --height, --outlier-threshold, --drop-outliers)."""
    out = _fix_document(path_or_dict, window, height, outlier_threshold, drop_outliers, source,
                        False)
    return _json.loads(out.json)


def lines(path_or_dict, window="auto", source="scenario"):
    """What ``tuka lines FILE --json`` prints, as a dict: the scenario's two
    lines of position, every sample, in the window the fix would scan."""
    text, name = _document(path_or_dict, source)
    out, warnings = _tuka.lines(text, name, str(window))
    _warn(warnings)
    return _json.loads(out)


def coverage(path_or_dict, step=3.0, threads=1, source="scenario"):
    """The emitters that ``tuka coverage FILE --step STEP`` tabulates, as a list
    of dicts: "lon", "lat" (degrees), "specified" and "auto" ("recovered",
    "ambiguous" or "notRecovered": how the fix fares in each window) and
    "cep95Km" (the predicted CEP95 where the file gives noise and the auto
    window recovers the emitter; else None)."""
    text, name = _document(path_or_dict, source)
    return _tuka.coverage(text, name, float(step), int(threads))


def geojson(path_or_dict, window="auto", height=None, outlier_threshold=3.0,
            drop_outliers=False, source="scenario"):
    """What ``tuka fix FILE --geojson F`` writes into F, as a dict (an RFC 7946
    FeatureCollection: the lines, the candidates, the ellipses, the stations)."""
    out = _fix_document(path_or_dict, window, height, outlier_threshold, drop_outliers, source,
                        True)
    return _json.loads(out.geojson)


def _fix_points(result):
    """(lon, lat, properties) of each fix of one `fix` dict."""
    if "candidates" in result:
        for name in ("fix1", "fix2"):
            c = result["candidates"].get(name)
            if c:
                yield c["lon"], c["lat"], dict(c, candidate=name)
    elif isinstance(result.get("fix"), dict):
        c = result["fix"]
        yield c["lon"], c["lat"], dict(c, candidate="fused")


def fixes_geojson(results, names=None):
    """A FeatureCollection of the candidates of many `fix` dicts (a fleet's), one
    Point per candidate, with the fix's figures and the name of its input."""
    features = []
    for i, result in enumerate(results):
        if result is None or "failure" in result:
            continue
        for lon, lat, properties in _fix_points(result):
            if names is not None:
                properties["input"] = _os.fsdecode(names[i])
            properties["index"] = i
            features.append({"type": "Feature",
                             "geometry": {"type": "Point", "coordinates": [lon, lat]},
                             "properties": properties})
    return {"type": "FeatureCollection", "features": features}


def montecarlo(path_or_dict, trials=1000, threads=1, window="auto", seed=None,
               source="scenario"):
    """What ``tuka montecarlo FILE --json`` prints for a scenario, as a dict:
    `trials` noisy fixes against the predicted ellipse, on `threads` threads."""
    text, name = _document(path_or_dict, source)
    out, warnings = _tuka.montecarlo(text, name, int(trials), int(threads), str(window), seed)
    _warn(warnings)
    return _json.loads(out)


# Satellites.

def _instants(instants, since):
    """(texts, since, seconds) for the extension: with `since`, the instants are
    seconds after it; otherwise ISO 8601 UTC text of each instant: strings as
    they are, numpy datetime64 (taken as UTC), datetime (naive ones taken as UTC)."""
    if since is not None:
        seconds = _np.atleast_1d(_np.asarray(instants, dtype=_np.float64))
        if seconds.ndim != 1:
            raise ValueError("instants: seconds after `since`, shape (K,)")
        return [], _instant_texts(since)[0], seconds.tolist()
    return _instant_texts(instants), "", []


def _instant_texts(instants):
    a = _np.atleast_1d(_np.asarray(instants))
    if a.dtype.kind == "M":
        return [t + "Z" for t in _np.datetime_as_string(a.astype("datetime64[ns]"), unit="ns")]
    texts = []
    for t in a.tolist():
        if isinstance(t, _datetime.datetime):
            if t.tzinfo is None:
                t = t.replace(tzinfo=_datetime.timezone.utc)
            texts.append(t.isoformat())
        else:
            texts.append(str(t))
    return texts


def ephemeris(path, instants, satellite="", since=None, dut1=0.0, xp=0.0, yp=0.0, finals=None):
    """The states that ``tuka ephemeris PATH --satellite SAT --json`` gives at
    each instant, from any file the tool reads: element sets, an orbit
    ephemeris message (KVN or XML) or station data {"geostationary": {...}}.
    A dict with the tool's header fields ("satellite", and as the source has
    them "catalogueNumber", "epoch", "objectId", "source", "frame",
    "conversion", "error"), "times" (ISO text, to the microsecond), "states"
    (K, 6) Earth-fixed x y z vx vy vz (m, m/s) and "subSatellite" (K, 3) lon
    lat (degrees) height (m).

    `instants`: ISO 8601 texts, datetime64 or datetime; or, with `since` (an
    instant), seconds after it: ``since=AT, instants=np.arange(K) * STEP`` is
    the tool's ``--at AT --to ... --step STEP`` to the bit. `dut1` in s, `xp`,
    `yp` in arcseconds, or `finals` (an IERS finals2000A file) for the
    orientation at each instant. An instant the source does not cover (outside
    an ephemeris message's segments) raises InputError, as the tool refuses it."""
    if finals is not None and (dut1, xp, yp) != (0.0, 0.0, 0.0):
        raise ValueError("finals: give either finals or dut1, xp, yp")
    texts, start, seconds = _instants(instants, since)
    out = _tuka.file_states(_os.fsdecode(path), str(satellite), texts, start, seconds,
                            float(dut1), float(xp), float(yp),
                            "" if finals is None else _os.fsdecode(finals))
    result = _json.loads(out.pop("header"))
    result.update(out)
    warning = result.pop("warning")
    if warning:
        _warn([warning])
    return result


def satellite_states(record, instants, source="scenario", field="satellite", since=None,
                     dut1=0.0, xp=0.0, yp=0.0):
    """Earth-fixed states (K, 6) of a satellite record as a scenario gives one
    ({"tle": [...]}, {"tleFile": ..., "satellite": ...}, {"oemFile": ...},
    {"geostationary": {...}}; its "at" is replaced by each instant), read as
    the scenario would read it. A state vector {"frame": ..., "x": ...} holds
    at its own "at" only. Relative paths are
    found from the folder of `source`. `instants` as for `ephemeris`."""
    texts, start, seconds = _instants(instants, since)
    states, warnings = _tuka.record_states(_json.dumps(record), _os.fsdecode(source), str(field),
                                           texts, start, seconds, float(dut1), float(xp),
                                           float(yp))
    _warn(warnings)
    return states


# Recordings.

def _measure_options(center, bandwidth, max_delay, max_doppler, start, duration, resample, rate,
                     type, center_frequency, start_time, threads, power=1):
    o = _tuka.MeasureOptions()
    o.center_hz, o.bandwidth_hz = center, bandwidth
    o.max_delay_s, o.max_doppler_hz = max_delay, max_doppler
    o.start_s, o.duration_s, o.resample = float(start), duration, bool(resample)
    o.rate_hz, o.type, o.center_frequency_hz = rate, type, center_frequency
    o.start_time, o.threads, o.power = start_time, int(threads), int(power)
    return o


def measure(first, second, rate=None, *, second_rate=None, center=None, bandwidth=None,
            max_delay=None, max_doppler=None, start=0.0, duration=None, resample=False,
            type="cf32_le", center_frequency=None, start_time="", first_center=None,
            second_center=None, second_start_time="", threads=1):
    """What ``tuka measure FIRST SECOND --json`` prints, as a dict: the time and
    frequency difference of one signal in two recordings with their bounds
    ("tdoa" s, "fdoa" Hz, "tdoaSigma", "fdoaSigma", the SNRs, ...).

    `first`, `second`: recording paths (SigMF, or raw with `rate`, `type`,
    `center_frequency`, `start_time`), or 1-D complex sample arrays at `rate`
    S/s (`second_rate`, if different), tuned to `first_center`/`second_center`
    Hz, their first samples at `start_time`/`second_start_time` (ISO 8601).
    `center` and `bandwidth` (Hz) cut one carrier out of both; `start` and
    `duration` (s) take a span of files; `max_delay` (s) and `max_doppler` (Hz)
    bound the search. Conventions: the second holding the signal tau s later
    and nu Hz higher gives tdoa = tau, fdoa = -nu."""
    options = _measure_options(center, bandwidth, max_delay, max_doppler, start, duration,
                               resample, None, type, center_frequency, start_time, threads)
    if isinstance(first, _np.ndarray) or isinstance(second, _np.ndarray):
        if rate is None:
            raise ValueError("rate: the sample rate of the arrays (S/s)")
        out = _tuka.measure_arrays(_np.asarray(first, _np.complex64), float(rate),
                                   _np.asarray(second, _np.complex64),
                                   float(second_rate if second_rate is not None else rate),
                                   first_center, second_center, start_time, second_start_time,
                                   options)
    else:
        options.rate_hz = rate
        out = _tuka.measure_files(_os.fsdecode(first), _os.fsdecode(second), options)
    return _json.loads(out)


def measure_carriers(recordings, power=1, *, center=None, bandwidth=None, start=0.0,
                     duration=None, rate=None, type="cf32_le", center_frequency=None,
                     start_time="", threads=1):
    """What ``tuka measure --carrier REC... --json`` prints, as a dict: each
    recording's carrier and the frequency differences from the first."""
    options = _measure_options(center, bandwidth, None, None, start, duration, False, rate, type,
                               center_frequency, start_time, threads, power)
    return _json.loads(_tuka.measure_carriers([_os.fsdecode(r) for r in recordings], options))


def with_measurement(scenario, measurement, as_):
    """A copy of the scenario dict with a measurement put in, as ``tuka measure
    --scenario FILE --as AS`` puts it: `as_` "target" or "reference" with a
    `measure` dict (tdoa, fdoa and their sigmas into the noise), or "epochs"
    with a `measure_carriers` dict (fdoa01, fdoa02). A measurement below the
    threshold SNR, where its sigmas do not hold, is refused."""
    carriers = measurement.get("carriers", [])
    if measurement.get("belowThreshold") or any(c.get("belowThreshold") for c in carriers):
        raise InputError("measurement: below the threshold SNR, where its sigmas do not hold")
    out = _json.loads(_json.dumps(scenario))
    one_satellite = "s0" in out
    if one_satellite != (as_ == "epochs"):
        raise ValueError("as_: " + ('"epochs" for a one-satellite scenario' if one_satellite
                                    else '"target" or "reference" for a two-satellite scenario'))
    noise = out.setdefault("noise", {"seed": 0})
    if as_ == "epochs":
        fields = {"fdoa01": measurement["fdoa01"], "fdoa02": measurement["fdoa02"]}
        sigmas = {"fdoa": max(measurement["fdoa01Sigma"], measurement["fdoa02Sigma"])}
    elif as_ in ("target", "reference"):
        suffix, noise_suffix = ("Target", "") if as_ == "target" else ("Ref", "Ref")
        fields = {"tdoa" + suffix: measurement["tdoa"], "fdoa" + suffix: measurement["fdoa"]}
        sigmas = {"tdoa" + noise_suffix: measurement["tdoaSigma"],
                  "fdoa" + noise_suffix: measurement["fdoaSigma"]}
    else:
        raise ValueError('as_: "target", "reference" or "epochs"')
    out.update(fields)
    for required in ("fdoa",) if one_satellite else ("tdoa", "fdoa"):
        noise.setdefault(required, 0.0)
    noise.update(sigmas)
    return out


# Which second satellite?

def pairs(target, catalogue, region, stations, at, freq_target, tdoa_sigma, fdoa_sigma,
          freq_ref=None, tdoa_ref_sigma=0.0, fdoa_ref_sigma=0.0, position_sigma=0.0,
          velocity_sigma=0.0, step=1.0, dut1=0.0, xp=0.0, yp=0.0):
    """What ``tuka pairs CATALOGUE --json`` prints, as a dict: every other
    satellite of the element-set file `catalogue`, as the second of a fix with
    `target` (name or catalogue number), ranked by the median predicted CEP95
    over `region` (lat_min, lat_max, lon_min, lon_max in degrees, every `step`
    degrees) at instant `at`, with the reference `stations` ((lon, lat) or
    (lon, lat, height) each) that see both satellites; pairs no station can
    calibrate come last. Carriers in Hz, sigmas in s, Hz, m and m/s."""
    region = [float(v) for v in region]
    if len(region) != 4:
        raise ValueError("region: (lat_min, lat_max, lon_min, lon_max)")
    points = []
    for s in stations:
        s = [float(v) for v in s]
        if len(s) not in (2, 3):
            raise ValueError("stations: (lon, lat) or (lon, lat, height) each")
        points.append(s + [0.0] * (3 - len(s)))
    noise = [float(v) for v in (tdoa_sigma, fdoa_sigma, tdoa_ref_sigma, fdoa_ref_sigma,
                                position_sigma, velocity_sigma)]
    out = _tuka.pairs(_os.fsdecode(catalogue), str(target), _instant_texts(at)[0], region, points,
                      float(step), float(freq_target),
                      float(freq_target if freq_ref is None else freq_ref), noise, float(dut1),
                      float(xp), float(yp))
    return _json.loads(out)
