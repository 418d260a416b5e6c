#!/usr/bin/python3
"""Speed-up of tuka.fleet against the number of Dask workers.

Usage: PYTHONPATH=build/python bench/fleet_speedup.py [--workers 1,2,4]
       [--files 240] [--studies 16] [--trials 400]

Writes FILES measured scenarios (emitters spread over two satellites' view,
each with its own noise) and STUDIES Monte Carlo set-ups into a scratch
folder, then runs the same batches serially and on LocalClusters of each
number of worker processes (one thread each), checks that every run gives the
serial results, and prints the wall time and speed-up of each. Starting a
cluster is timed apart: a monitoring centre keeps one running.
"""
import argparse
import json
import os
import pathlib
import tempfile
import time

import distributed

import tuka
import tuka.fleet

EXAMPLES = pathlib.Path(__file__).resolve().parents[1] / "examples/scenarios"


def scenarios(folder, count, seed0):
    base = json.loads((EXAMPLES / "two_satellites.json").read_text())
    paths = []
    for k in range(count):
        lon, lat = 90 + (k * 37) % 45, -30 + (k * 53) % 70
        scenario = dict(base, truth={"lon": lon, "lat": lat, "height": 0.0},
                        noise={"tdoa": 2e-7, "fdoa": 0.01, "seed": seed0 + k})
        path = folder / f"s{seed0 + k}.json"
        path.write_text(json.dumps(tuka.simulate(scenario)))
        paths.append(path)
    return paths


def timed(run):
    start = time.perf_counter()
    result = run()
    return time.perf_counter() - start, result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", default="1,2,4")
    parser.add_argument("--files", type=int, default=240)
    parser.add_argument("--studies", type=int, default=16)
    parser.add_argument("--trials", type=int, default=400)
    args = parser.parse_args()
    workers = [int(w) for w in args.workers.split(",")]
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        files = scenarios(folder, args.files, 1)
        studies = scenarios(folder, args.studies, 100000)
        batches = {
            f"fix of {args.files} files": lambda c: tuka.fleet.fix(files, client=c),
            f"{args.studies} studies of {args.trials} trials": lambda c: tuka.fleet.study(
                studies, trials=args.trials, client=c),
        }
        serial = {name: timed(lambda: run("serial")) for name, run in batches.items()}
        print(f"{os.cpu_count()} cores")
        print(f"{'batch':<28} {'workers':>7} {'start s':>8} {'run s':>8} {'speed-up':>8}")
        for name, (seconds, _) in serial.items():
            print(f"{name:<28} {'serial':>7} {'':>8} {seconds:8.2f} {1.0:8.2f}")
        for n in workers:
            start, cluster = timed(lambda: distributed.LocalCluster(
                n_workers=n, threads_per_worker=1, processes=True, dashboard_address=None))
            with cluster, distributed.Client(cluster) as client:
                client.run(lambda: __import__("tuka"))  # imported before timing
                for name, run in batches.items():
                    seconds, result = timed(lambda: run(client))
                    if result != serial[name][1]:
                        raise SystemExit(f"{name} on {n} workers differs from the serial run")
                    print(f"{name:<28} {n:>7} {start:8.2f} {seconds:8.2f} "
                          f"{serial[name][0] / seconds:8.2f}")


if __name__ == "__main__":
    main()
