#!/usr/bin/env bash
# Formant analysis as whole processes: the same minutes of espeak-ng speech
# at 44.1 kHz through tessivox-cli formant (resampling to 11025 Hz, block
# search, LPC roots of every frame with signal) against praat's
# To Formant (burg): 0.005, 5, 5500, 0.025, 50 on the same file, best of 5
# wall-clock times, printed with their ratio (goal: ours <= 0.5 x praat).
# usage: bench/Formant_vs_praat.sh [BUILD_DIR] [MINUTES]   (default build/release, 1)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
minutes=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

text="The north wind and the sun were disputing which was the stronger, when a traveller \
came along wrapped in a warm cloak. They agreed that the one who first succeeded in making \
the traveller take his cloak off should be considered stronger than the other. Then the north \
wind blew as hard as he could, but the more he blew the more closely did the traveller fold \
his cloak around him; and at last the north wind gave up the attempt."
espeak-ng -v en-us -s 150 -w "$work/part.wav" "$text"
seconds=$((minutes * 60))
parts=()
total=0
while [ "$(echo "$total < $seconds" | bc -l)" = 1 ]; do
    parts+=("$work/part.wav")
    total=$(echo "$total + $(soxi -D "$work/part.wav")" | bc -l)
done
sox "${parts[@]}" -r 44100 -b 16 "$work/long.wav" trim 0 "$seconds"
cat > "$work/burg.praat" <<'PRAAT'
form Burg
    sentence file x.wav
endform
Read from file: file$
To Formant (burg): 0.005, 5, 5500, 0.025, 50
PRAAT

# shellcheck source=lib/timing.sh
. "$(dirname "$0")/lib/timing.sh"

ours=$(best_of "$cli" formant "$work/long.wav" -o "$work/f.xfn")
one=$(TESSIVOX_WORKERS=1 best_of "$cli" formant "$work/long.wav" -o "$work/f1.xfn")
praat=$(best_of praat --run "$work/burg.praat" "$work/long.wav")
printf '%d s of espeak-ng speech at 44.1 kHz, %d cores\n' "$seconds" "$(nproc)"
printf 'tessivox-cli formant              %7.3f s\n' "$ours"
printf 'tessivox-cli formant, 1 worker    %7.3f s\n' "$one"
printf 'praat To Formant (burg)           %7.3f s\n' "$praat"
printf 'ratio ours/praat                  %7.2f (goal <= 0.5)\n' "$(echo "$ours / $praat" | bc -l)"
printf 'ratio ours (1 worker)/praat       %7.2f\n' "$(echo "$one / $praat" | bc -l)"
cmp -s "$work/f.xfn" "$work/f1.xfn" && echo "results of 1 worker and of all: identical" ||
    echo "results of 1 worker and of all: DIFFER"
