#!/usr/bin/python3
"""Propagations per second of Debian's python3-sgp4 on one element set.

Usage: orbits_python_bench.py LINE1 LINE2 SPAN_MIN COUNT
Propagates to COUNT times spread evenly over SPAN_MIN minutes after the
epoch, as the C++ benchmark does, and prints the best rate of three runs.
"""
import sys
import time

from sgp4.api import Satrec, WGS72


def main():
    line1, line2, span, count = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
    sat = Satrec.twoline2rv(line1, line2, WGS72)
    times = [span * k / count for k in range(count)]
    best = 0.0
    for _ in range(3):
        start = time.perf_counter()
        for t in times:
            sat.sgp4_tsince(t)
        best = max(best, count / (time.perf_counter() - start))
    print('%.1f' % best)


if __name__ == '__main__':
    main()
