#!/usr/bin/python3
"""States of element sets from Debian's python3-sgp4, the test oracle.

Usage: sgp4_oracle.py TLEFILE OUT.csv [--verification]

Writes one row per propagation: record index (0-based, in file order),
minutes since epoch, error code, then x, y, z (km) and vx, vy, vz (km/s) in
TEME, all in full precision. With --verification the times are those of the
verification set (start, stop and step after column 69 of line 2, the stop
included; a set stops at its first error); without, every 120 min over ten
days from the epoch.
"""
import sys

from sgp4.api import Satrec, WGS72


def records(path):
    lines = [l.rstrip('\r\n') for l in open(path) if l[:2] in ('1 ', '2 ')]
    for i in range(0, len(lines), 2):
        yield lines[i], lines[i + 1]


def verification_times(line2):
    start, stop, step = (float(x) for x in line2[69:].split())
    times, t = [], start
    while t < stop:
        times.append(t)
        t += step
    times.append(stop)
    return times


def main():
    path, out = sys.argv[1], sys.argv[2]
    verification = '--verification' in sys.argv[3:]
    with open(out, 'w') as f:
        for index, (l1, l2) in enumerate(records(path)):
            sat = Satrec.twoline2rv(l1, l2[:69], WGS72)
            times = verification_times(l2) if verification else [120.0 * k for k in range(121)]
            for t in times:
                e, r, v = sat.sgp4_tsince(t)
                if e != 0:
                    r, v = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)
                f.write('%d,%r,%d,%s\n' % (index, t, e, ','.join(repr(x) for x in (*r, *v))))
                if e != 0 and verification:
                    break


if __name__ == '__main__':
    main()
