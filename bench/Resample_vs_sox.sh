#!/usr/bin/env bash
# Sampling-rate conversion: 10 minutes of 44.1 kHz mono 16-bit to 16 kHz by
# tessivox-cli convert --rate (the selector's automatic design) against
# sox rate -h and rate -v, best of 5 wall-clock times, printed as ratios;
# then the stop band of each: the level left of -1 dBFS tones above the new
# Nyquist frequency, measured on 32-bit float sound so that levels below
# the 16-bit step show.
# usage: bench/Resample_vs_sox.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/ten.wav
sox -D -r 44100 -n -r 44100 -b 16 -c 1 "$in" synth 600 sine 440 sine 3000 vol 0.4
cat "$in" > /dev/null

# shellcheck source=lib/timing.sh
. "$(dirname "$0")/lib/timing.sh"

ours=$(best_of "$cli" convert "$in" "$work/ours.wav" --rate 16000)
soxh=$(best_of sox -D "$in" "$work/soxh.wav" rate -h 16000)
soxv=$(best_of sox -D "$in" "$work/soxv.wav" rate -v 16000)
printf 'tessivox-cli convert --rate 16000  %7.3f s\n' "$ours"
printf 'sox rate -h 16000                  %7.3f s\n' "$soxh"
printf 'sox rate -v 16000                  %7.3f s\n' "$soxv"
printf 'ratio ours/sox -h                  %7.2f (goal <= 1.0)\n' "$(echo "$ours / $soxh" | bc -l)"
printf 'ratio ours/sox -v                  %7.2f\n' "$(echo "$ours / $soxv" | bc -l)"

level() {  # file -> RMS level in dBFS of its middle
    sox "$1" -n trim 0.2 0.6 stats 2>&1 | awk '/RMS lev dB/ {print $4}'
}
printf '\nstop band (RMS dB of the middle of a converted tone against its input)\n'
printf '%8s %10s %10s %10s\n' tone ours 'sox -h' 'sox -v'
for hz in 1000 7600 8400 9000 12000 20000; do
    tone=$work/tone.wav
    sox -D -r 44100 -n -r 44100 -e floating-point -b 32 -c 1 "$tone" synth 1 sine "$hz" gain -1
    "$cli" convert "$tone" "$work/t_ours.wav" --rate 16000
    sox -D "$tone" "$work/t_h.wav" rate -h 16000
    sox -D "$tone" "$work/t_v.wav" rate -v 16000
    ref=$(level "$tone")
    rel() {  # silence (every sample 0) reads as -inf
        local l
        l=$(level "$1")
        if [ "$l" = "-inf" ]; then echo "-inf"; else echo "$l - $ref" | bc -l | xargs printf '%.1f'; fi
    }
    printf '%6s Hz %10s %10s %10s\n' "$hz" "$(rel "$work/t_ours.wav")" \
        "$(rel "$work/t_h.wav")" "$(rel "$work/t_v.wav")"
done
