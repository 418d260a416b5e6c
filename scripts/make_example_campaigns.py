#!/usr/bin/env python3
"""Writes the example campaigns of examples/campaigns/: satellites on circular
orbits turned into Earth-fixed state vectors, no measured values (`tuka
simulate` fills them). Run from the repository's top folder."""
import json
import math

MU = 3.986004418e14  # m^3/s^2
EARTH_RATE = 7.2921150e-5  # rad/s
GEO_RADIUS = 42164.17e3  # m


def state(radius, inclination_deg, node_deg, arg_lat_deg, t, eccentricity=0.0, perigee_deg=0.0):
    """Earth-fixed state at t seconds of an orbit of semi-major axis `radius`
    whose node and argument of latitude (at t = 0) are given in a frame
    aligned with the Earth-fixed one then; with an eccentricity, the
    argument of perigee is perigee_deg and arg_lat_deg is the mean one."""
    rate = math.sqrt(MU / radius**3)
    e = eccentricity
    mean = math.radians(arg_lat_deg - perigee_deg) + rate * t
    ecc = mean
    for _ in range(30):  # Kepler's equation
        ecc = mean + e * math.sin(ecc)
    # Perifocal position and velocity, turned to the node by the perigee.
    px, py = radius * (math.cos(ecc) - e), radius * math.sqrt(1 - e * e) * math.sin(ecc)
    speed = radius * rate / (1 - e * math.cos(ecc))
    qx, qy = -speed * math.sin(ecc), speed * math.sqrt(1 - e * e) * math.cos(ecc)
    w = math.radians(perigee_deg)
    a_p, b_p = math.cos(w) * px - math.sin(w) * py, math.sin(w) * px + math.cos(w) * py
    a_v, b_v = math.cos(w) * qx - math.sin(w) * qy, math.sin(w) * qx + math.cos(w) * qy
    i = math.radians(inclination_deg)
    node = math.radians(node_deg)

    def rotate(a, b):
        return (math.cos(node) * a - math.sin(node) * math.cos(i) * b,
                math.sin(node) * a + math.cos(node) * math.cos(i) * b,
                math.sin(i) * b)

    p = rotate(a_p, b_p)
    v = rotate(a_v, b_v)
    theta = EARTH_RATE * t
    c, s = math.cos(theta), math.sin(theta)
    x, y, z = c * p[0] + s * p[1], -s * p[0] + c * p[1], p[2]
    vx, vy = c * v[0] + s * v[1], -s * v[0] + c * v[1]
    # Earth-fixed velocity: the inertial one less the frame's rotation.
    vx += EARTH_RATE * y
    vy -= EARTH_RATE * x
    return {k: round(val, 3) for k, val in
            zip(("x", "y", "z", "vx", "vy", "vz"), (x, y, z, vx, vy, v[2]))}


def geo(lon_deg, inclination_deg, node_deg, t, eccentricity=0.0, perigee_deg=0.0):
    # At t = 0 the satellite's mean argument of latitude puts it over lon_deg.
    return state(GEO_RADIUS, inclination_deg, node_deg, lon_deg - node_deg, t, eccentricity,
                 perigee_deg)


def instant(t):
    hours, rest = divmod(int(t), 3600)
    return "2026-12-24T%02d:%02d:%02dZ" % (8 + hours, rest // 60, rest % 60)


def pair_set(name, t, tdoa=True, fdoa=True, station=(116.3, 39.9, 50.0)):
    s = {"name": name, "instant": instant(t),
         "sat1": geo(110.5, 0.05, 110.5, t), "sat2": geo(113.0, 0.04, 23.0, t),
         "refStation": {"lon": station[0], "lat": station[1], "height": station[2]},
         "freqTarget": 3.9e9, "freqRef": 3.95e9}
    if tdoa:
        s["tdoa"] = {"sigma": 2e-7, "sigmaRef": 5e-8}
    if fdoa:
        s["fdoa"] = {"sigma": 0.01, "sigmaRef": 0.002}
    s["ephemeris"] = {"position": 50.0, "velocity": 0.005}
    return s


def write(path, campaign):
    with open(path, "w") as f:
        json.dump(campaign, f, indent=2)
        f.write("\n")


TRUTH = {"lon": 104.0, "lat": 22.0, "height": 1200.0}

write("examples/campaigns/geo_drift.json", {
    "name": "Two geostationary satellites over 110.5 E and 113 E, six sets over five "
            "hours, emitter 1200 m up at 104 E 22 N",
    "height": 1200.0, "truth": TRUTH, "noise": {"seed": 11},
    "sets": [pair_set("%02d:00" % (8 + h), 3600.0 * h) for h in range(6)]})

leo_epochs = [{"state": state(7378137.0, 60.0, 80.0, 10.0, 60.0 * k), "sigma": 0.05}
              for k in range(6)]
write("examples/campaigns/mixed.json", {
    "name": "Mixed sets: two geostationary pairs, a second station with time only, a "
            "frequency-only set and one satellite 1000 km up at six epochs",
    "height": 1200.0, "truth": TRUTH, "noise": {"seed": 5},
    "sets": [pair_set("pair 08:00", 0.0), pair_set("pair 10:00", 7200.0),
             pair_set("Kunming, time only", 3600.0, fdoa=False, station=(102.7, 25.0, 1890.0)),
             pair_set("frequency only", 10800.0, tdoa=False),
             {"name": "low orbit pass", "instant": "2026-12-24T09:30:00Z", "freq": 2.2e9,
              "epochs": leo_epochs, "ephemeris": {"position": 5.0, "velocity": 0.01}}]})


def leo_pass(name, node_deg, arg_lat_deg, start_s, count=6):
    # The orbit's node and argument of latitude are given at the pass's start.
    return {"name": name, "instant": instant(start_s), "freq": 2.2e9,
            "epochs": [{"state": state(7378137.0, 60.0, node_deg, arg_lat_deg, 60.0 * k),
                        "sigma": 0.05} for k in range(count)],
            "ephemeris": {"position": 5.0, "velocity": 0.01}}


write("examples/campaigns/leo_passes.json", {
    "name": "One satellite 1000 km up, a northbound and a southbound pass, six epochs each, "
            "emitter at 104 E 22 N",
    "height": 0.0, "truth": {"lon": 104.0, "lat": 22.0, "height": 0.0}, "noise": {"seed": 3},
    "sets": [leo_pass("pass 1", 80.0, 10.0, 0.0), leo_pass("pass 2", 290.0, 150.0, 3600.0)]})

time_only = json.load(open("examples/campaigns/geo_drift.json"))
time_only["name"] = ("Time differences only: the six hourly sets of the geostationary pair, "
                     "stations at Beijing and Kunming in turn")
for k, s in enumerate(time_only["sets"]):
    del s["fdoa"]
    if k % 2:
        s["refStation"] = {"lon": 102.7, "lat": 25.0, "height": 1890.0}
write("examples/campaigns/time_only.json", time_only)


def tle_set(hour):
    """A set whose satellites are the element sets of examples/scenarios,
    propagated by the tool to the set's instant."""
    t = 3600.0 * hour
    return {"name": "%02d:15" % (10 + hour), "instant": "2026-12-22T%02d:15:30Z" % (10 + hour),
            "sat1": {"tleFile": "../scenarios/satellites.tle", "satellite": "91001"},
            "sat2": {"tleFile": "../scenarios/satellites.tle", "satellite": "91002"},
            "refStation": {"lon": 116.3, "lat": 39.9, "height": 50.0},
            "freqTarget": 3.9e9, "freqRef": 3.95e9,
            "tdoa": {"sigma": 2e-7, "sigmaRef": 5e-8}, "fdoa": {"sigma": 0.01, "sigmaRef": 0.002},
            "ephemeris": {"position": 50.0, "velocity": 0.005}}


write("examples/campaigns/geo_elements.json", {
    "name": "The element sets of examples/scenarios/satellites.tle, six hourly sets, emitter "
            "1200 m up at 104 E 22 N",
    "height": 1200.0, "truth": TRUTH, "noise": {"seed": 17},
    "sets": [tle_set(h) for h in range(6)]})

# The geostationary pair with its states off by kilometres, and four reference
# emitters measured in every hour through the same satellites and station.
REFERENCES = [("ref NW", 98.0, 30.0), ("ref NE", 112.0, 30.0), ("ref SW", 100.0, 14.0),
              ("ref SE", 110.0, 16.0)]
geo_references = json.load(open("examples/campaigns/geo_drift.json"))
geo_references["name"] = ("The geostationary pair's six hourly sets, each satellite one ephemeris "
                          "off by kilometres over the day, corrected by four reference emitters "
                          "measured in the same hours")
geo_references["noise"] = {"seed": 23}
geo_references["references"] = [{"name": n, "position": {"lon": lon, "lat": lat, "height": 0.0}}
                                 for n, lon, lat in REFERENCES]
hours = geo_references["sets"]
# Each satellite's states are one ephemeris: one error, held over the day.
for s in hours:
    s.pop("ephemeris", None)
    for sat, source in (("sat1", "sat A ephemeris"), ("sat2", "sat B ephemeris")):
        s[sat]["ephemeris"] = {"source": source,
                               "position": {"radial": 300.0, "alongTrack": 3000.0,
                                            "crossTrack": 600.0},
                               "velocity": 0.02, "correlationTime": 86400.0}
for n, _, _ in REFERENCES:
    for s in list(hours[:6]):
        r = json.loads(json.dumps(s))
        r["name"] = s["name"] + " " + n
        r["emitter"] = n
        hours.append(r)
write("examples/campaigns/geo_references.json", geo_references)
