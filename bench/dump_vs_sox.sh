#!/usr/bin/env bash
# Loading speed: tessivox-cli dump of a 1-hour 44.1 kHz stereo 16-bit WAV
# against sox decoding the same file and cat reading it, printed as ratios.
# usage: bench/dump_vs_sox.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/hour.wav
sox -n -r 44100 -b 16 -c 2 "$in" synth 3600 sine 220 sine 330 vol 0.5
cat "$in" > /dev/null  # into the page cache

best_of() {  # command... ; prints the best of 5 wall-clock times in seconds
    local best=""
    for _ in 1 2 3 4 5; do
        local start end t
        start=$(date +%s.%N)
        "$@" > /dev/null
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

ours=$(best_of "$cli" dump "$in")
soxt=$(best_of sox -D "$in" -t raw -)
catt=$(best_of cat "$in")
printf 'file: %s bytes\n' "$(stat -c %s "$in")"
printf 'tessivox-cli dump  %7.3f s\n' "$ours"
printf 'sox -D ... raw     %7.3f s\n' "$soxt"
printf 'cat                %7.3f s\n' "$catt"
printf 'ratio dump/sox     %7.2f (goal <= 1.0)\n' "$(echo "$ours / $soxt" | bc -l)"
printf 'ratio dump/cat     %7.2f\n' "$(echo "$ours / $catt" | bc -l)"
