#!/usr/bin/env bash
# F0 and power of the same minutes of espeak-ng speech, as whole processes:
# tessivox-cli f0 (the full analysis: low-pass copy, block search, frames
# over the worker pool) against Praat's To Pitch (ac) at 22050 and 44100
# Hz, and tessivox-cli power against Praat's To Intensity. Best of 5
# wall-clock times each, printed with the ratio ours/Praat (goal <= 1.0).
# usage: bench/FZeroPower_vs_praat.sh [BUILD_DIR] [MINUTES]   (defaults build/release, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
minutes=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

text="The north wind and the sun were disputing which was the stronger, when a traveller \
came along wrapped in a warm cloak. They agreed that the one who first succeeded in making \
the traveller take his cloak off should be considered stronger than the other."
espeak-ng -v en-us -s 150 -w "$work/one.wav" "$text"
one=$(soxi -D "$work/one.wav")
repeats=$(echo "($minutes * 60) / $one + 1" | bc)
sox "$work/one.wav" "$work/long.wav" repeat "$repeats"
sox "$work/long.wav" "$work/long.cut.wav" trim 0 "$((minutes * 60))"
for rate in 22050 44100; do
    sox "$work/long.cut.wav" -r "$rate" "$work/speech$rate.wav"
done

# shellcheck source=lib/timing.sh
. "$(dirname "$0")/lib/timing.sh"

report() {  # label ours praat
    printf '%-34s ours %7.3f s   Praat %7.3f s   ratio %5.2f (goal <= 1.0)\n' \
        "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)"
}

echo "$minutes minutes of espeak-ng speech"
for rate in 22050 44100; do
    in=$work/speech$rate.wav
    ours=$(best_of "$cli" f0 "$in" -o "$work/ours.xf0")
    praat=$(best_of praat --run "$root/bench/f0/praat_pitch_only.praat" "$in" "$work/pitch.bin")
    report "F0 at $rate Hz" "$ours" "$praat"
done
for rate in 22050 44100; do
    in=$work/speech$rate.wav
    ours=$(best_of "$cli" power "$in")
    praat=$(best_of praat --run "$root/bench/f0/praat_intensity_only.praat" "$in" \
        "$work/intensity.bin")
    report "power at $rate Hz" "$ours" "$praat"
done
