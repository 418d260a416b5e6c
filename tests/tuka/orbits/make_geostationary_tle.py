#!/usr/bin/env python3
"""Writes geostationary.tle: element sets made for the tests, each placed on
the slot its name gives (longitude at epoch from the mean longitude less
Greenwich mean sidereal time), with correct checksums.

Usage: make_geostationary_tle.py > geostationary.tle
"""
import math

EPOCH_YEAR, EPOCH_DAY = 26, 355.5  # 2026-12-21 12:00 UTC
JD_EPOCH = 2461030.5 + (EPOCH_DAY - 355.0)  # 2026-12-21 0h is JD 2461030.5

# name, slot (deg east), inclination, node, eccentricity, perigee, mean motion, B* columns
SETS = [
    ('SLOT 19.2E', 19.2, 0.0512, 85.3211, 0.0002140, 272.1350, 1.00271734, ' 00000+0'),
    ('SLOT 75.0W', -75.0, 1.1874, 61.4402, 0.0004125, 110.5520, 1.00273210, ' 00000+0'),
    ('SLOT 160.0E', 160.0, 3.4521, 73.0917, 0.0001890, 15.8821, 1.00270105, ' 00000+0'),
    ('SLOT 0.5W', -0.5, 0.0205, 293.6022, 0.0003380, 45.2214, 1.00272490, ' 10000-3'),
]


def checksum(line):
    return sum(int(c) if c.isdigit() else c == '-' for c in line[:68]) % 10


def gmst_deg(jd):
    t = (jd - 2451545.0) / 36525.0
    s = 67310.54841 + (876600 * 3600 + 8640184.812866) * t + 0.093104 * t * t - 6.2e-6 * t ** 3
    return (s / 240.0) % 360.0


def main():
    for number, (name, slot, incl, node, ecc, perigee, n, bstar) in enumerate(SETS, 90001):
        anomaly = (slot + gmst_deg(JD_EPOCH) - node - perigee) % 360.0
        l1 = '1 %05dU 26900%s %02d%012.8f  .00000000  00000+0 %s 0  999' % (
            number, 'ABCD'[number - 90001] + '  ', EPOCH_YEAR, EPOCH_DAY, bstar)
        l2 = '2 %05d %8.4f %8.4f %07d %8.4f %8.4f %11.8f%5d' % (
            number, incl, node, round(ecc * 1e7), perigee, anomaly, n, 100)
        print(name)
        print(l1 + str(checksum(l1)))
        print(l2 + str(checksum(l2)))


if __name__ == '__main__':
    main()
