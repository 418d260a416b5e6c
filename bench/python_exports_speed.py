#!/usr/bin/python3
"""Fixes per second of tuka.two_star_dtfo_dw over an array of set-ups, against
the same exports called one by one through ctypes, and on several threads
(the batch releases the GIL).

Usage: PYTHONPATH=build/python bench/python_exports_speed.py build/libDLL_TUKA.so [N]
Prints both rates, their ratio and the rate on 1, 2 and 4 threads, best of
three runs each; the results of every form are checked equal first.
"""
import concurrent.futures
import ctypes
import pathlib
import sys
import time

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests/python"))
import test_exports as setups  # noqa: E402  (the tests' seeded set-ups)

import tuka  # noqa: E402


def best_rate(run, n):
    best = 0.0
    for _ in range(3):
        start = time.perf_counter()
        run()
        best = max(best, n / (time.perf_counter() - start))
    return best


def main():
    library, n = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    lib = ctypes.CDLL(library)
    P = ctypes.POINTER
    lib.TwoStar_DTFO_DW.argtypes = ([P(setups.SatState)] * 2 + [P(setups.GeoPoint),
                                    P(setups.SearchBox)] + [ctypes.c_double] * 6 +
                                   [P(setups.FixResult)])
    s = setups.two_satellite_set_ups(99, n)
    names = ("tdoa_target", "fdoa_target", "tdoa_ref", "fdoa_ref", "freq_target", "freq_ref")

    def by_ctypes():
        out = []
        for k in range(n):
            out.append(setups.c_fix(lib.TwoStar_DTFO_DW, setups.c_state(s["sat1"][k]),
                                    setups.c_state(s["sat2"][k]),
                                    setups.c_point(s["ref_station"][k]),
                                    [s[m][k] for m in names])[0])
        return np.array(out)

    def on_threads(threads):
        chunks = np.array_split(np.arange(n), threads)
        with concurrent.futures.ThreadPoolExecutor(threads) as pool:
            parts = pool.map(lambda idx: tuka.two_star_dtfo_dw(
                **{k: v[idx] for k, v in s.items()}).fixes, chunks)
            return np.concatenate(list(parts))

    batch = tuka.two_star_dtfo_dw(**s).fixes
    assert np.array_equal(batch.view(np.uint64), by_ctypes().view(np.uint64))
    assert np.array_equal(batch.view(np.uint64), on_threads(4).view(np.uint64))
    batch_rate = best_rate(lambda: tuka.two_star_dtfo_dw(**s), n)
    ctypes_rate = best_rate(by_ctypes, n)
    print(f"{n} set-ups: batch {batch_rate:.0f} fixes/s, ctypes loop {ctypes_rate:.0f} fixes/s, "
          f"ratio {batch_rate / ctypes_rate:.2f}")
    for threads in (1, 2, 4):
        print(f"{threads} threads: {best_rate(lambda: on_threads(threads), n):.0f} fixes/s")


if __name__ == "__main__":
    main()
