#!/usr/bin/python3
"""Writes the ephemeris files of the tests (oem/*.oem): two-body orbits
sampled in each frame and time system the tool reads, with and without
accelerations, with a covariance, several segments and a usable span.
Deterministic; run again only to change the fixtures."""
import math
import os

MU = 398600.4418  # km^3/s^2


def kepler_state(a, e, inc, raan, argp, m0, t):
    """Two-body state (km, km/s, km/s^2) t seconds after mean anomaly m0."""
    n = math.sqrt(MU / a ** 3)
    m = m0 + n * t
    big_e = m
    for _ in range(30):
        big_e -= (big_e - e * math.sin(big_e) - m) / (1 - e * math.cos(big_e))
    cos_e, sin_e = math.cos(big_e), math.sin(big_e)
    r_p = (a * (cos_e - e), a * math.sqrt(1 - e * e) * sin_e)
    factor = math.sqrt(MU * a) / (a * (1 - e * cos_e))
    v_p = (-factor * sin_e, factor * math.sqrt(1 - e * e) * cos_e)
    co, so = math.cos(raan), math.sin(raan)
    ci, si = math.cos(inc), math.sin(inc)
    cw, sw = math.cos(argp), math.sin(argp)
    p = (co * cw - so * sw * ci, so * cw + co * sw * ci, sw * si)
    q = (-co * sw - so * cw * ci, -so * sw + co * cw * ci, cw * si)
    r = [r_p[0] * p[k] + r_p[1] * q[k] for k in range(3)]
    v = [v_p[0] * p[k] + v_p[1] * q[k] for k in range(3)]
    rn = math.sqrt(sum(c * c for c in r))
    acc = [-MU * c / rn ** 3 for c in r]
    return r, v, acc


def epoch_text(seconds, day_of_year=False):
    """2026-12-22T00:00:00 plus `seconds`, as an OEM epoch."""
    day = 22 + int(seconds // 86400)
    rest = seconds - 86400 * (day - 22)
    h, rest = divmod(rest, 3600)
    mnt, sec = divmod(rest, 60)
    clock = "%02d:%02d:%06.3f" % (h, mnt, sec)
    if day_of_year:
        return "2026-%03dT%s" % (334 + day, clock)
    return "2026-12-%02dT%s" % (day, clock)


def segment(out, name, frame, scale, orbit, start, stop, step, interpolation, degree,
            accelerations=False, usable=None, covariance=None, day_of_year=False):
    out.append("META_START")
    out.append("OBJECT_NAME = %s" % name)
    out.append("OBJECT_ID = 2026-900A")
    out.append("CENTER_NAME = EARTH")
    out.append("REF_FRAME = %s" % frame)
    out.append("TIME_SYSTEM = %s" % scale)
    out.append("START_TIME = %s" % epoch_text(start, day_of_year))
    if usable:
        out.append("USEABLE_START_TIME = %s" % epoch_text(usable[0], day_of_year))
        out.append("USEABLE_STOP_TIME = %s" % epoch_text(usable[1], day_of_year))
    out.append("STOP_TIME = %s" % epoch_text(stop, day_of_year))
    if interpolation:
        out.append("INTERPOLATION = %s" % interpolation)
        out.append("INTERPOLATION_DEGREE = %d" % degree)
    out.append("META_STOP")
    out.append("COMMENT two-body orbit for the tests")
    t = start
    while t <= stop + 1e-9:
        r, v, acc = kepler_state(*orbit, t)
        values = r + v + (acc if accelerations else [])
        out.append(epoch_text(t, day_of_year) + " " + " ".join("%.12e" % x for x in values))
        t += step
    if covariance:
        out.append("COVARIANCE_START")
        out.append("EPOCH = %s" % epoch_text(start, day_of_year))
        out.append("COV_REF_FRAME = %s" % covariance[0])
        sigmas = covariance[1]
        for row in range(6):
            out.append(" ".join("%.6e" % (sigmas[row] ** 2 if col == row else 0.0)
                                for col in range(row + 1)))
        out.append("COVARIANCE_STOP")


def write(path, segments):
    out = ["CCSDS_OEM_VERS = 2.0", "CREATION_DATE = 2026-12-21T12:00:00",
           "ORIGINATOR = DLL_TUKA TESTS", ""]
    for kwargs in segments:
        segment(out, **kwargs)
        out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out))


GEO = (42164.17, 0.0002, math.radians(0.05), math.radians(80.0), math.radians(270.0), 1.2)
LEO = (6778.0, 0.0007, math.radians(51.6), math.radians(247.0), math.radians(130.0), 5.7)
MEO = (26560.0, 0.01, math.radians(55.0), math.radians(30.0), math.radians(40.0), 0.3)

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "oem")
write(os.path.join(here, "geo_eme2000_utc.oem"), [
    dict(name="GEO-TEST", frame="EME2000", scale="UTC", orbit=GEO, start=0, stop=7200, step=300,
         interpolation="LAGRANGE", degree=7,
         covariance=("RTN", [0.5, 2.0, 1.0, 1e-4, 2e-4, 1e-4])),
    dict(name="GEO-TEST", frame="GCRF", scale="TAI", orbit=GEO, start=10800, stop=14400,
         step=300, interpolation="LAGRANGE", degree=5)])
write(os.path.join(here, "leo_gcrf_tai.oem"), [
    dict(name="LEO-TEST", frame="GCRF", scale="TAI", orbit=LEO, start=0, stop=1800, step=60,
         interpolation="HERMITE", degree=5, accelerations=True, day_of_year=True)])
write(os.path.join(here, "meo_teme_tt.oem"), [
    dict(name="MEO-TEST", frame="TEME", scale="TT", orbit=MEO, start=0, stop=3600, step=120,
         interpolation="LAGRANGE", degree=5)])
write(os.path.join(here, "geo_itrf_gps.oem"), [
    dict(name="GEO-FIXED", frame="ITRF", scale="GPS", orbit=GEO, start=0, stop=3600, step=600,
         interpolation="LAGRANGE", degree=3, usable=(600, 3000))])


def write_xml(path, kvn_path):
    """The XML form (CCSDS 505.0-B) of a keyword = value fixture."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    lines = [l.strip() for l in open(kvn_path) if l.strip()]
    names = ["X", "Y", "Z", "X_DOT", "Y_DOT", "Z_DOT", "X_DDOT", "Y_DDOT", "Z_DDOT"]
    out.append('<oem id="CCSDS_OEM_VERS" version="%s">' % lines[0].split("=")[1].strip())
    out.append("  <header>")
    i = 1
    while lines[i] != "META_START":
        key, value = (s.strip() for s in lines[i].split("=", 1))
        out.append("    <%s>%s</%s>" % (key, value, key))
        i += 1
    out.append("  </header>")
    out.append("  <body>")
    while i < len(lines):
        out.append("    <segment>")
        out.append("      <metadata>")
        i += 1
        while lines[i] != "META_STOP":
            key, value = (s.strip() for s in lines[i].split("=", 1))
            out.append("        <%s>%s</%s>" % (key, value, key))
            i += 1
        out.append("      </metadata>")
        out.append("      <data>")
        i += 1
        while i < len(lines) and lines[i] != "META_START":
            if lines[i].startswith("COMMENT"):
                out.append("        <COMMENT>%s</COMMENT>" % lines[i][8:])
            else:
                words = lines[i].split()
                fields = "".join('<%s units="km">%s</%s>' % (n, w, n)
                                 for n, w in zip(names, words[1:]))
                out.append("        <stateVector><EPOCH>%s</EPOCH>%s</stateVector>" %
                           (words[0], fields))
            i += 1
        out.append("      </data>")
        out.append("    </segment>")
    out.append("  </body>")
    out.append("</oem>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


write_xml(os.path.join(here, "leo_gcrf_tai.xml"), os.path.join(here, "leo_gcrf_tai.oem"))
