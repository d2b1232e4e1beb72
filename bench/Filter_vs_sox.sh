#!/usr/bin/env bash
# FIR low-pass and high-pass: 10 minutes of 44.1 kHz stereo 16-bit through
# tessivox-cli process --op lowpass/highpass (the filter dialog's defaults:
# band edges 1000 and 2000 Hz, 3 dB ripple, 60 dB gain) against sox's sinc
# effect with the same band edges and attenuation (-a 60 -t 1000, 6 dB point
# 1500 Hz), best of 5 wall-clock times including reading and writing the
# files, printed as ratios; then the level each leaves of tones in the pass
# and stop bands.
# usage: bench/Filter_vs_sox.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/ten.wav
sox -D -r 44100 -n -r 44100 -b 16 -c 2 "$in" synth 600 sine 440 sine 3000 vol 0.4
cat "$in" > /dev/null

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

copy=$(best_of "$cli" convert "$in" "$work/copy.wav")
low=$(best_of "$cli" process "$in" "$work/low.wav" --op lowpass --cutoff 2000 --edge 1000)
high=$(best_of "$cli" process "$in" "$work/high.wav" --op highpass --cutoff 2000 --edge 1000)
soxlow=$(best_of sox -D "$in" "$work/soxlow.wav" sinc -a 60 -t 1000 -1500)
soxhigh=$(best_of sox -D "$in" "$work/soxhigh.wav" sinc -a 60 -t 1000 1500)
printf 'tessivox-cli convert (read and write only) %7.3f s\n' "$copy"
printf 'tessivox-cli process --op lowpass          %7.3f s\n' "$low"
printf 'sox sinc -a 60 -t 1000 -1500               %7.3f s\n' "$soxlow"
printf 'ratio lowpass/sox                          %7.2f (goal <= 1.0)\n' "$(echo "$low / $soxlow" | bc -l)"
printf 'tessivox-cli process --op highpass         %7.3f s\n' "$high"
printf 'sox sinc -a 60 -t 1000 1500                %7.3f s\n' "$soxhigh"
printf 'ratio highpass/sox                         %7.2f (goal <= 1.0)\n' "$(echo "$high / $soxhigh" | bc -l)"

level() {  # file -> RMS level in dBFS of its middle
    sox "$1" -n trim 0.2 0.6 stats 2>&1 | awk '/RMS lev dB/ {print $4}'
}
printf '\nlevel of a -6 dBFS tone after the filter, dB relative to the input\n'
printf '%8s %10s %10s %10s %10s\n' tone 'low ours' 'low sox' 'high ours' 'high sox'
for hz in 300 800 1500 2500 6000; do
    tone=$work/tone.wav
    sox -D -r 44100 -n -r 44100 -b 16 -c 1 "$tone" synth 1 sine "$hz" gain -6
    "$cli" process "$tone" "$work/a.wav" --op lowpass --cutoff 2000 --edge 1000
    sox -D "$tone" "$work/b.wav" sinc -a 60 -t 1000 -1500 2>/dev/null
    "$cli" process "$tone" "$work/c.wav" --op highpass --cutoff 2000 --edge 1000
    sox -D "$tone" "$work/d.wav" sinc -a 60 -t 1000 1500 2>/dev/null
    ref=$(level "$tone")
    rel() {
        local l
        l=$(level "$1")
        if [ "$l" = "-inf" ]; then echo "-inf"; else echo "$l - $ref" | bc -l | xargs printf '%.1f'; fi
    }
    printf '%6s Hz %10s %10s %10s %10s\n' "$hz" "$(rel "$work/a.wav")" "$(rel "$work/b.wav")" \
        "$(rel "$work/c.wav")" "$(rel "$work/d.wav")"
done
