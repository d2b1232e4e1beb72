"""Compares the ridges of a tessivox-cli spectrogram (--f32) with Praat's.

usage: spectrogram_ridges.py OURS.f32 OURS.info PRAAT.matrix RATE

For every Praat frame within 40 dB of the loudest, takes the frequency of
the strongest bin up to 5500 Hz in Praat's frame and in our frame nearest
in time (with our pre-emphasis tilt of 0.98 taken off, Praat has none) and
prints how many frames agree within one of Praat's bins, and the median and
90th percentile of the differences in Hz.
"""
import sys

import numpy as np


def main():
    ours_path, info_path, praat_path, rate = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    info = dict(line.split() for line in open(info_path))
    frames, bins = int(info["frames"]), int(info["bins"])
    t0, dt = float(info["first_time_s"]), float(info["frame_step_s"])
    ours = np.fromfile(ours_path, dtype="<f4").reshape(frames, bins).astype(float)
    freqs = np.arange(bins) * (rate // 2) / bins
    tilt = 10 * np.log10(np.abs(1 - 0.98 * np.exp(-2j * np.pi * freqs / rate)) ** 2)
    ours -= tilt

    lines = open(praat_path).read().split("\n")
    _, _, nx, dx, x1 = map(float, lines[2].split())
    _, _, ny, dy, y1 = map(float, lines[3].split())
    nx, ny = int(nx), int(ny)
    power = np.array(" ".join(lines[4:]).split(), dtype=float).reshape(ny, nx)
    praat = 10 * np.log10(power + 1e-30)
    praat_freqs = y1 + dy * np.arange(ny)

    band = freqs <= 5500
    loudest = praat.max()
    differences = []
    for k in range(nx):
        i = int(round((x1 + k * dx - t0) / dt))
        if i < 0 or i >= frames or praat[:, k].max() < loudest - 40:
            continue
        theirs = praat_freqs[np.argmax(praat[:, k])]
        mine = freqs[band][np.argmax(ours[i, band])]
        differences.append(abs(theirs - mine))
    d = np.array(differences)
    print("%d frames, within one bin %.3f, median %.1f Hz, 90th percentile %.1f Hz"
          % (len(d), np.mean(d <= dy + 1e-9), np.median(d), np.percentile(d, 90)))


if __name__ == "__main__":
    main()
