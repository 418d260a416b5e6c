"""The cross-ambiguity search as an analyst writes it with numpy: for each
Doppler hypothesis of the grid, turn the first signal and cross-correlate
with the second by one FFT of the whole span. Prints the search time and
the peak cell.

usage: numpy_caf_search.py FIRST.cf32 SECOND.cf32 BEGIN COUNT LAG_MIN LAG_MAX RATE STEP_HZ BINS
(BINS Doppler cells j*STEP_HZ for |j| <= BINS; second[BEGIN + i + lag] pairs with first[BEGIN + i])
"""
import sys
import time

import numpy as np


def main():
    first_path, second_path = sys.argv[1], sys.argv[2]
    begin, count, lag_min, lag_max = (int(v) for v in sys.argv[3:7])
    rate, step_hz = float(sys.argv[7]), float(sys.argv[8])
    bins = int(sys.argv[9])
    x1 = np.fromfile(first_path, dtype=np.complex64)[begin:begin + count]
    x2 = np.fromfile(second_path, dtype=np.complex64)[begin + lag_min:begin + count + lag_max]
    lags = lag_max - lag_min + 1
    nfft = 1 << int(np.ceil(np.log2(count + lags)))
    start = time.perf_counter()
    spectrum2 = np.fft.fft(x2, nfft)
    n = np.arange(count)
    best = (-1.0, 0, 0.0)
    for j in range(-bins, bins + 1):
        nu = j * step_hz
        turned = x1 * np.exp(2j * np.pi * nu * n / rate)
        c = np.fft.ifft(np.conj(np.fft.fft(turned, nfft)) * spectrum2)[:lags]
        power = np.abs(c) ** 2
        q = int(np.argmax(power))
        if power[q] > best[0]:
            best = (float(power[q]), lag_min + q, nu)
    elapsed = time.perf_counter() - start
    print(f"{elapsed:.6f} {best[1]} {best[2]:.6f}")


if __name__ == "__main__":
    main()
