#!/usr/bin/env python3
"""Writes geostationary.tle: element sets made for the tests, each placed on
the slot its name gives, with correct checksums. The mean anomaly is chosen
and the mean motion so that Debian's python3-sgp4 puts the satellite over its
slot five days after the epoch with no drift over ten days (TEME longitude
less Greenwich mean sidereal time).

Usage: /usr/bin/python3 make_geostationary_tle.py > geostationary.tle
"""
import math

from sgp4.api import Satrec, WGS72

EPOCH_YEAR, EPOCH_DAY = 26, 355.5  # 2026-12-21 12:00 UTC
JD_EPOCH = 2461395.5 + (EPOCH_DAY - 355.0)  # 2026-12-21 0h is JD 2461395.5

# name, slot (deg east), inclination, node, eccentricity, perigee, mean motion, B* columns
SETS = [
    ('SLOT 19.2E', 19.2, 0.0512, 85.3211, 0.0002140, 272.1350, 1.00271734, ' 00000+0'),
    ('SLOT 75.0W', -75.0, 1.1874, 61.4402, 0.0002125, 110.5520, 1.00273210, ' 00000+0'),
    ('SLOT 160.0E', 160.0, 3.4521, 73.0917, 0.0001890, 15.8821, 1.00270105, ' 00000+0'),
    ('SLOT 0.5W', -0.5, 0.0205, 293.6022, 0.0003380, 45.2214, 1.00272490, ' 10000-3'),
]


def checksum(line):
    return sum(int(c) if c.isdigit() else c == '-' for c in line[:68]) % 10


def gmst_deg(jd):
    t = (jd - 2451545.0) / 36525.0
    s = 67310.54841 + (876600 * 3600 + 8640184.812866) * t + 0.093104 * t * t - 6.2e-6 * t ** 3
    return (s / 240.0) % 360.0


def lines(number, incl, node, ecc, perigee, anomaly, n, bstar):
    l1 = '1 %05dU 26900%s %02d%012.8f  .00000000  00000+0 %s 0  999' % (
        number, 'ABCD'[number - 90001] + '  ', EPOCH_YEAR, EPOCH_DAY, bstar)
    l2 = '2 %05d %8.4f %8.4f %07d %8.4f %8.4f %11.8f%5d' % (
        number, incl, node, round(ecc * 1e7), perigee, anomaly, n, 100)
    return l1 + str(checksum(l1)), l2 + str(checksum(l2))


def longitude_deg(l1, l2, days):
    sat = Satrec.twoline2rv(l1, l2, WGS72)
    _, r, _ = sat.sgp4_tsince(days * 1440.0)
    return math.degrees(math.atan2(r[1], r[0])) - gmst_deg(JD_EPOCH + days)


def main():
    for number, (name, slot, incl, node, ecc, perigee, n, bstar) in enumerate(SETS, 90001):
        anomaly = (slot + gmst_deg(JD_EPOCH) - node - perigee) % 360.0
        for _ in range(4):
            tle = lines(number, incl, node, ecc, perigee, anomaly, n, bstar)
            miss = longitude_deg(*tle, 5.0)
            drift = math.remainder(longitude_deg(*tle, 10.0) - longitude_deg(*tle, 0.0), 360.0)
            anomaly = (anomaly - math.remainder(miss - slot, 360.0)) % 360.0
            n -= drift / 360.0 / 10.0
        print(name)
        print('\n'.join(lines(number, incl, node, ecc, perigee, anomaly, n, bstar)))


if __name__ == '__main__':
    main()
