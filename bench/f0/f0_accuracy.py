#!/usr/bin/python3
"""F0 accuracy of tessivox-cli f0 beside Praat's To Pitch (ac) on synthetic
vowels of known F0 (made by Praat: PitchTier -> PointProcess -> phonation ->
FormantGrid filter), clean and at 10 dB SNR, at 11025 and 44100 Hz, and on
espeak-ng speech against Praat.

usage: f0_accuracy.py CLI [WORKDIR]

Gross: frames voiced in the truth and in the tracker's output whose F0 is
more than 20 % off. V->UV: truth-voiced frames the tracker calls unvoiced.
UV->V: truth-unvoiced frames it calls voiced. Median: cents, over voiced
frames without gross errors. Frames within 20 ms of a voicing edge are not
scored."""

import os
import subprocess
import sys

import numpy as np
from scipy.io import wavfile

HERE = os.path.dirname(os.path.abspath(__file__))
EDGE = 0.020
# The vowel maker the tests use as well.
VOWEL_SCRIPT = os.path.join(HERE, "..", "..", "tests", "fixtures", "f0", "vowel.praat")


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def vowel(work, name, fs, duration, f0a, f0b, f1, f2, peak=0.5):
    path = os.path.join(work, name)
    run(["praat", "--run", VOWEL_SCRIPT, path, str(fs), str(duration),
         str(f0a), str(f0b), str(f1), str(f2), str(peak)])
    rate, x = wavfile.read(path)
    return x.astype(np.float64)


def write(path, fs, x):
    wavfile.write(path, fs, np.clip(np.round(x), -32768, 32767).astype(np.int16))


class Truth:
    """Voiced intervals (start, end, f0 at start, f0 at end) in seconds."""

    def __init__(self, intervals, duration):
        self.intervals = intervals
        self.duration = duration

    def at(self, t):
        """(state, f0): state 1 voiced, 0 unvoiced, None near an edge."""
        for (a, b, fa, fb) in self.intervals:
            if a - EDGE <= t <= b + EDGE:
                if a + EDGE <= t <= b - EDGE:
                    return 1, fa + (fb - fa) * (t - a) / (b - a)
                return None, 0
        if t < EDGE or t > self.duration - EDGE:
            return None, 0
        return 0, 0


def ours(cli, wav, fs):
    out = subprocess.run([cli, "f0", wav, "--min", "85", "--max", "450"], check=True,
                         capture_output=True, text=True).stdout
    frames = []
    for line in out.splitlines():
        ms, f0, flag = line.split("\t")
        frames.append((int(ms) / 1000.0, float(f0), int(flag) == 1))
    return frames


def praat(wav, work):
    txt = os.path.join(work, "praat_pitch.txt")
    run(["praat", "--run", os.path.join(HERE, "pitch.praat"), wav, txt, "85", "450"])
    frames = []
    with open(txt) as f:
        for line in f:
            ms, f0 = line.split("\t")
            frames.append((float(ms) / 1000.0, float(f0), float(f0) > 0))
    return frames


def score(frames, truth=None, reference=None):
    """Against the truth, or against another tracker's frames (nearest in time)."""
    gross = voiced_both = v_uv = voiced_truth = uv_v = unvoiced_truth = 0
    cents = []
    ref_times = np.array([r[0] for r in reference]) if reference else None
    for (t, f0, voiced) in frames:
        if truth is not None:
            state, f_true = truth.at(t)
        else:
            k = int(np.argmin(np.abs(ref_times - t)))
            if abs(ref_times[k] - t) > 0.003:
                continue
            state = 1 if reference[k][2] else 0
            f_true = reference[k][1]
        if state is None:
            continue
        if state == 1:
            voiced_truth += 1
            if not voiced:
                v_uv += 1
                continue
            voiced_both += 1
            if abs(f0 - f_true) > 0.2 * f_true:
                gross += 1
            else:
                cents.append(abs(1200 * np.log2(f0 / f_true)))
        else:
            unvoiced_truth += 1
            uv_v += voiced
    pct = lambda a, b: 100.0 * a / b if b else float("nan")
    return (pct(gross, voiced_both), pct(v_uv, voiced_truth), pct(uv_v, unvoiced_truth),
            float(np.median(cents)) if cents else float("nan"))


def noisy(x, snr_db, voiced_mask, seed):
    rng = np.random.default_rng(seed)
    power = np.mean(x[voiced_mask] ** 2)
    return x + rng.normal(0, np.sqrt(power / 10 ** (snr_db / 10)), len(x))


def main():
    cli = sys.argv[1]
    work = sys.argv[2] if len(sys.argv) > 2 else "/tmp/tessivox_f0_accuracy"
    os.makedirs(work, exist_ok=True)
    rows = []
    for fs in (11025, 44100):
        # A glide over an octave.
        glide = vowel(work, "glide.wav", fs, 2.0, 110, 220, 700, 1220)
        glide_truth = Truth([(0.0, 2.0, 110, 220)], 2.0)
        # The same below 170 Hz, where the period spans enough samples at
        # 11025 Hz for the whole-sample lags not to favour the octave below.
        low = vowel(work, "low.wav", fs, 2.0, 90, 160, 700, 1220)
        low_truth = Truth([(0.0, 2.0, 90, 160)], 2.0)
        # Vowel, silence, noise, vowel.
        a = vowel(work, "a.wav", fs, 0.6, 120, 150, 700, 1220)
        i = vowel(work, "i.wav", fs, 0.6, 200, 170, 280, 2250)
        rng = np.random.default_rng(1)
        gap = np.zeros(int(0.3 * fs))
        noise = rng.normal(0, 0.1 * np.sqrt(np.mean(a ** 2)) * 10, int(0.3 * fs))
        vsnv = np.concatenate([a, gap, noise, i])
        t_a = len(a) / fs
        t_i = (len(a) + 2 * len(gap)) / fs
        vsnv_truth = Truth([(0.0, t_a, 120, 150), (t_i, t_i + len(i) / fs, 200, 170)],
                           len(vsnv) / fs)
        for name, x, truth in (("glide 110-220 Hz", glide, glide_truth),
                               ("glide 90-160 Hz", low, low_truth),
                               ("vowel-silence-noise-vowel", vsnv, vsnv_truth)):
            mask = np.zeros(len(x), bool)
            for (s, e, _, _) in truth.intervals:
                mask[int(s * fs):int(e * fs)] = True
            for label, signal in (("clean", x), ("10 dB SNR", noisy(x, 10, mask, 2))):
                wav = os.path.join(work, "fixture.wav")
                write(wav, fs, signal)
                rows.append((f"{name}, {label}, {fs} Hz", score(ours(cli, wav, fs), truth),
                             score(praat(wav, work), truth)))
    # Speech against Praat.
    text = ("The north wind and the sun were disputing which was the stronger, when a "
            "traveller came along wrapped in a warm cloak.")
    speech = os.path.join(work, "speech.wav")
    run(["espeak-ng", "-v", "en-us", "-s", "140", "-w", speech, text])
    for fs in (11025, 22050):
        wav = os.path.join(work, f"speech{fs}.wav")
        run(["sox", speech, "-r", str(fs), wav])
        rows.append((f"espeak-ng speech, {fs} Hz, against Praat",
                     score(ours(cli, wav, fs), reference=praat(wav, work)), None))

    print(f"{'fixture':52s} {'gross %':>16s} {'V->UV %':>16s} {'UV->V %':>16s} {'cents':>14s}")
    print(f"{'':52s} {'ours (Praat)':>16s} {'ours (Praat)':>16s} {'ours (Praat)':>16s} "
          f"{'ours (Praat)':>14s}")
    for name, o, p in rows:
        cells = []
        for k in range(4):
            ours_v = "—" if np.isnan(o[k]) else f"{o[k]:.1f}"
            if p is None:
                cells.append(ours_v)
            else:
                praat_v = "—" if np.isnan(p[k]) else f"{p[k]:.1f}"
                cells.append(f"{ours_v} ({praat_v})")
        print(f"{name:52s} {cells[0]:>16s} {cells[1]:>16s} {cells[2]:>16s} {cells[3]:>14s}")


if __name__ == "__main__":
    main()
