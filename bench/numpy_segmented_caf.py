"""The segmented cross-ambiguity search (the one tuka measure runs) written
with numpy on one thread: the first signal cut into segments, each
correlated with the second over all lags by one FFT, then a Hann-windowed
FFT across the segments, twice oversampled, for the Doppler. Prints the
search time and the peak cell.

usage: numpy_segmented_caf.py FIRST.cf32 SECOND.cf32 LAG_MIN LAG_MAX SEGMENT NFFT DOPPLER_NFFT BINS
(second[i + lag] pairs with first[i], zero outside it; BINS Doppler bins each side kept)
"""
import sys
import time

import numpy as np


def main():
    first_path, second_path = sys.argv[1], sys.argv[2]
    lag_min, lag_max, length, nfft, kf, bins = (int(v) for v in sys.argv[3:9])
    x1 = np.fromfile(first_path, dtype=np.complex64)
    x2 = np.fromfile(second_path, dtype=np.complex64)
    lags = lag_max - lag_min + 1
    segments = len(x1) // length
    start = time.perf_counter()
    # The second from lag_min on, zero outside it.
    padded = np.zeros(segments * length + nfft, dtype=np.complex64)
    lo = max(0, lag_min)
    hi = min(len(x2), segments * length + nfft + lag_min)
    padded[lo - lag_min:hi - lag_min] = x2[lo:hi]
    c = np.empty((segments, lags), dtype=np.complex64)
    for k in range(segments):
        a = np.fft.fft(x1[k * length:(k + 1) * length], nfft)
        b = np.fft.fft(padded[k * length:k * length + nfft])
        c[k] = np.fft.ifft(np.conj(a) * b)[:lags]
    window = (0.5 - 0.5 * np.cos(2 * np.pi * (np.arange(segments) + 0.5) / segments)).astype(np.float32)
    spectrum = np.fft.fft(c * window[:, None], kf, axis=0)
    kept = np.concatenate([spectrum[kf - bins:], spectrum[:bins + 1]])
    power = np.abs(kept) ** 2
    b, q = np.unravel_index(int(np.argmax(power)), power.shape)
    elapsed = time.perf_counter() - start
    print(f"{elapsed:.6f} {lag_min + q} {b - bins}")


if __name__ == "__main__":
    main()
