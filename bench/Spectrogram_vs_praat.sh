#!/usr/bin/env bash
# The whole 10-minute file through the wide-band spectrogram: tessivox-cli
# spectrogram --wide --window-ms 5 --shift-ms 2 --f32 against Praat's
# To Spectrogram: 0.005, 5500, 0.002, 20, "Gaussian" in a batch script,
# both as whole processes on the same 44.1 kHz file (the example speech
# repeated), best of 5 wall-clock times, printed with the ratio.
# Goal: at most 0.5 of Praat's time.
# usage: bench/Spectrogram_vs_praat.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/ten.wav
sox "$root/examples/speech.wav" -r 44100 -b 16 "$in" repeat 95
cat "$in" > /dev/null
cat > "$work/spectrogram.praat" <<'PRAAT'
form Spectrogram
    sentence in
endform
sound = Read from file: in$
spectrogram = To Spectrogram: 0.005, 5500, 0.002, 20, "Gaussian"
PRAAT

best_of() {
    local best=""
    for _ in 1 2 3 4 5; do
        local start end t
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

seconds=$(soxi -D "$in")
ours=$(best_of "$cli" spectrogram "$in" --wide --window-ms 5 --shift-ms 2 --f32)
one=$(TESSIVOX_WORKERS=1 best_of "$cli" spectrogram "$in" --wide --window-ms 5 --shift-ms 2 --f32)
praat=$(best_of praat --run "$work/spectrogram.praat" "$in")
printf 'sound                                  %7.1f s at 44100 Hz\n' "$seconds"
printf 'tessivox-cli spectrogram (all cores)   %7.3f s\n' "$ours"
printf 'tessivox-cli spectrogram (one worker)  %7.3f s\n' "$one"
printf 'praat To Spectrogram                   %7.3f s\n' "$praat"
printf 'ratio ours/praat                       %7.2f (goal <= 0.5)\n' "$(echo "$ours / $praat" | bc -l)"
printf 'ratio ours (one worker)/praat          %7.2f\n' "$(echo "$one / $praat" | bc -l)"
