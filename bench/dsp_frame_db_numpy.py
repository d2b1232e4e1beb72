#!/usr/bin/python3
"""numpy's time for the work of bench/DspFrameDbBench: 60 000 Hamming
windowed frames of 1024 samples, 441 apart, centred from sample 0 on, of ten
minutes of 44.1 kHz 16-bit sound, each to 10*log10 |FFT|^2 over 512 bins."""
import time

import numpy as np
import scipy.signal

RATE, SECONDS, L, SHIFT = 44100, 600, 1024, 441


def make_sound():
    n = RATE * SECONDS
    t = np.arange(n) / RATE
    rng = np.random.default_rng(1)
    v = 8000.0 * np.sin(2 * np.pi * (200.0 + 5.0 * t) * t) + rng.normal(0.0, 300.0, n)
    return np.clip(np.round(v), -32768, 32767).astype(np.int16)


def spectrum_db(samples):
    padded = np.pad(samples.astype(np.float64), (L // 2, L))
    count = (len(samples) + SHIFT - 1) // SHIFT
    frames = np.lib.stride_tricks.sliding_window_view(padded, L)[::SHIFT][:count]
    windowed = frames * scipy.signal.get_window("hamming", L, fftbins=False)
    spectrum = np.fft.fft(windowed, L, axis=1)[:, : L // 2]
    return 10.0 * np.log10(spectrum.real**2 + spectrum.imag**2), count


def main():
    samples = make_sound()
    best = float("inf")
    for _ in range(5):
        start = time.perf_counter()
        _, count = spectrum_db(samples)
        best = min(best, time.perf_counter() - start)
    print(f"numpy {np.__version__}: {count} frames in {best * 1000:.1f} ms (best of 5)")


if __name__ == "__main__":
    main()
