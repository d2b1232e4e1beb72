#!/usr/bin/python3
"""The power contour of tessivox-cli power beside Praat's To Intensity on
espeak-ng speech. Praat's intensity is in dB SPL over its own window, ours in
dB re full scale over a 25 ms Hann window, so the two differ by a constant:
the median difference is taken as that offset, and the share of frames
above -50 dBFS that lie within 3 dB of Praat after it is reported.

usage: power_accuracy.py CLI [WORKDIR]"""

import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    cli = sys.argv[1]
    work = sys.argv[2] if len(sys.argv) > 2 else "/tmp/tessivox_power_accuracy"
    os.makedirs(work, exist_ok=True)
    speech = os.path.join(work, "speech.wav")
    subprocess.run(["espeak-ng", "-v", "en-us", "-s", "140", "-w", speech,
                    "The north wind and the sun were disputing which was the stronger, when a "
                    "traveller came along wrapped in a warm cloak."], check=True)
    for rate in (11025, 22050, 44100):
        wav = os.path.join(work, f"speech{rate}.wav")
        subprocess.run(["sox", speech, "-r", str(rate), wav], check=True)
        out = subprocess.run([cli, "power", wav], check=True, capture_output=True,
                             text=True).stdout
        ours = np.array([[float(v) for v in line.split("\t")] for line in out.splitlines()])
        txt = os.path.join(work, "praat.txt")
        subprocess.run(["praat", "--run", os.path.join(HERE, "praat_intensity.praat"), wav, txt],
                       check=True)
        praat = np.array([[float(v) for v in line.split("\t")] for line in open(txt)])
        # Our frames every 10 ms from 0, Praat's every 10 ms from its own
        # start: our level is interpolated at Praat's times.
        finite = np.isfinite(ours[:, 1])
        pairs = []
        for t, db in praat:
            level = float(np.interp(t, ours[finite, 0], ours[finite, 1]))
            if level > -50:
                pairs.append((level, db))
        pairs = np.array(pairs)
        offset = float(np.median(pairs[:, 1] - pairs[:, 0]))
        within = float(np.mean(np.abs(pairs[:, 1] - pairs[:, 0] - offset) <= 3.0)) * 100
        print(f"{rate} Hz: {len(pairs)} frames above -50 dBFS, offset {offset:.2f} dB, "
              f"{within:.1f} % within 3 dB of Praat (goal >= 80 %)")


if __name__ == "__main__":
    main()
