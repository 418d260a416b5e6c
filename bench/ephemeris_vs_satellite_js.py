#!/usr/bin/python3
"""`tuka ephemeris` against satellite.js on Node, in one run: a million
instants of a near-Earth, a deep-space and a geostationary element set, as
CSV rows into /dev/null; each side keeps its best of three wall times (the
machine is shared: only the ratios mean much). Also the peak memory of each.

usage: ephemeris_vs_satellite_js.py TUKA NODE PEER_SCRIPT WORK_DIR"""
import os
import subprocess
import sys
import time

SETS = {
    "near-Earth (ISS)": ("ISS (ZARYA)",
                         "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                         "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537",
                         "2008-09-20T13:00:00Z"),
    "deep space (Molniya, 12 h)": (
        "MOLNIYA 2-14",
        "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
        "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656",
        "2006-06-25T12:00:00Z"),
    "geostationary": ("ASIASAT-LIKE 110.5E",
                      "1 91001U 26900A   26355.50000000  .00000000  00000+0  00000+0 0  9992",
                      "2 91001   0.0312  88.2000 0002210 265.3000  27.0428  1.00273559  1004",
                      "2026-12-22T00:00:00Z"),
}
COUNT = 1000000
STEP_S = 1


def run(command):
    """Wall time (s) and peak resident memory (MB) of one run."""
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=sink)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: " + " ".join(command))
    return elapsed, usage.ru_maxrss / 1024.0


def best(command, repeats=3):
    runs = [run(command) for _ in range(repeats)]
    return min(t for t, _ in runs), max(m for _, m in runs)


def main():
    tuka, node, peer, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    print("a million instants (1 s apart) as CSV rows into /dev/null, best of 3")
    print("%-28s %10s %10s %8s %12s %12s" % ("elements", "tuka s", "sat.js s", "ratio",
                                              "tuka MB", "sat.js MB"))
    for label, (name, line1, line2, start) in SETS.items():
        tle = os.path.join(work, "bench_%s.tle" % line1[2:7])
        with open(tle, "w") as f:
            f.write("%s\n%s\n%s\n" % (name, line1, line2))
        end = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(
            time.mktime(time.strptime(start, "%Y-%m-%dT%H:%M:%SZ")) - time.timezone +
            (COUNT - 1) * STEP_S))
        ours, our_mb = best([tuka, "ephemeris", tle, "--at", start, "--to", end,
                             "--step", str(STEP_S)])
        theirs, their_mb = best([node, peer, line1, line2, start, str(STEP_S), str(COUNT)])
        print("%-28s %10.3f %10.3f %8.2f %12.1f %12.1f" % (label, ours, theirs, theirs / ours,
                                                          our_mb, their_mb))
    print("ratio: satellite.js time / tuka time (above 1: tuka is ahead)")


main()
