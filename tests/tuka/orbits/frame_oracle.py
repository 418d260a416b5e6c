#!/usr/bin/python3
"""Oracle of the ephemeris-file conversion: reads the states of an OEM file
and writes each one Earth-fixed, by python3-erfa (Debian), on a route of
its own: the time system to UTC by ERFA's scale functions, the position by
the complete celestial-to-terrestrial matrix (c2t06a; for EME2000 after the
frame bias of bp06), the velocity as the matrix applied to the velocity plus
the matrix's numerical time derivative applied to the position. TEME by the
1982 sidereal time (gmst82) and the polar-motion matrix (pom00).

usage: frame_oracle.py FILE.oem OUT.csv DUT1_S XP_ARCSEC YP_ARCSEC
Rows: julian day (0h UTC), day fraction, x, y, z (m), vx, vy, vz (m/s)."""
import math
import sys

import erfa
import numpy as np

AS2R = math.pi / 180.0 / 3600.0


def parse(path):
    segments, current, in_cov = [], None, False
    for raw in open(path):
        line = raw.strip()
        if not line or line.startswith("COMMENT"):
            continue
        if line == "META_START":
            current = {"states": []}
            segments.append(current)
            continue
        if line in ("META_STOP",):
            continue
        if line == "COVARIANCE_START":
            in_cov = True
            continue
        if line == "COVARIANCE_STOP":
            in_cov = False
            continue
        if in_cov or current is None:
            continue
        if "=" in line:
            key, value = (s.strip() for s in line.split("=", 1))
            current[key] = value
            continue
        words = line.split()
        current["states"].append((words[0], [float(w) * 1000.0 for w in words[1:7]]))
    return segments


def split_epoch(text):
    """The epoch as a two-part Julian day of its own scale."""
    date, clock = text.rstrip("Z").split("T")
    parts = date.split("-")
    if len(parts) == 2:
        year, doy = int(parts[0]), int(parts[1])
        jd1, jd2 = erfa.cal2jd(year, 1, 1)
        jd1 = jd1 + jd2 + doy - 1
    else:
        jd1, jd2 = erfa.cal2jd(int(parts[0]), int(parts[1]), int(parts[2]))
        jd1 = jd1 + jd2
    h, m, s = clock.split(":")
    return jd1, (int(h) * 3600 + int(m) * 60 + float(s)) / 86400.0


def to_utc(scale, jd1, jd2):
    if scale == "UTC":
        return jd1, jd2
    if scale == "TT":
        jd1, jd2 = erfa.tttai(jd1, jd2)
    elif scale == "GPS":
        jd2 = jd2 + 19.0 / 86400.0
    return erfa.taiutc(jd1, jd2)


def matrix(frame, utc1, utc2, dut1, xp, yp):
    tai1, tai2 = erfa.utctai(utc1, utc2)
    tt1, tt2 = erfa.taitt(tai1, tai2)
    ut11, ut12 = erfa.utcut1(utc1, utc2, dut1)
    if frame == "TEME":
        gmst = erfa.gmst82(ut11, ut12)
        return erfa.pom00(xp, yp, 0.0) @ erfa.rz(gmst, np.eye(3))
    m = erfa.c2t06a(tt1, tt2, ut11, ut12, xp, yp)
    if frame == "EME2000":
        rb = erfa.bp06(tt1, tt2)[0]
        m = m @ rb.T
    return m


def main():
    path, out, dut1, xp, yp = sys.argv[1], sys.argv[2], *map(float, sys.argv[3:6])
    xp, yp = xp * AS2R, yp * AS2R
    h = 0.5  # s, for the derivative of the matrix
    rows = []
    for seg in parse(path):
        frame, scale = seg["REF_FRAME"], seg["TIME_SYSTEM"]
        for epoch, values in seg["states"]:
            utc1, utc2 = to_utc(scale, *split_epoch(epoch))
            # Whole day at 0h, as the tool holds instants.
            whole = math.floor(utc1 + utc2 - 0.5) + 0.5
            fraction = (utc1 - whole) + utc2
            r, v = np.array(values[:3]), np.array(values[3:])
            if frame.startswith("ITRF"):
                re, ve = r, v
            else:
                m = matrix(frame, utc1, utc2, dut1, xp, yp)
                mp = matrix(frame, utc1, utc2 + h / 86400.0, dut1, xp, yp)
                mm = matrix(frame, utc1, utc2 - h / 86400.0, dut1, xp, yp)
                re = m @ r
                ve = m @ v + ((mp - mm) / (2 * h)) @ r
            rows.append("%.1f,%.17g,%s" % (whole, fraction,
                                          ",".join("%.17g" % x for x in list(re) + list(ve))))
    with open(out, "w") as f:
        f.write("\n".join(rows) + "\n")


main()
