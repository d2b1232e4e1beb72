#!/usr/bin/env bash
# Cutting speed: tessivox-cli cut of a 1-hour 16 kHz mono WAV at 10 000 marks
# (one every 0.36 s) into 10 000 WAV files, against sox writing the same
# number of files with "trim 0 0.36 : newfile : restart". Goal: 5 s or less,
# and no slower than sox.
# usage: bench/cut_vs_sox.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/hour.wav
sox -r 16000 -n -b 16 -c 1 "$in" synth 3600 sine 220 vol 0.5
cat "$in" > /dev/null  # into the page cache
/usr/bin/python3 - "$work/marks.mrk" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(10000):
        p = i * 5760  # 0.36 s at 16 kHz
        f.write("%.3f\t%d\tm%d\n" % (p / 16000, p, i))
PY
"$cli" marks convert --rate 16000 "$work/marks.mrk" "$work/marks.xk3" 2> /dev/null

timed() {  # folder command... ; prints the wall-clock time of one run in seconds
    local folder=$1
    shift
    rm -rf "$folder" && mkdir "$folder"
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

ours=$(timed "$work/ours" "$cli" cut "$in" "$work/marks.xk3" "$work/ours")
count=$(ls "$work/ours" | wc -l)
soxt=$(cd "$work" && timed "$work/sox" sox "$in" "$work/sox/part.wav" trim 0 0.36 : newfile : restart)
printf 'files: ours %s, sox %s\n' "$count" "$(ls "$work/sox" | wc -l)"
printf 'tessivox-cli cut: %.2f s\nsox trim/newfile: %.2f s\nratio: %.2f\n' "$ours" "$soxt" \
    "$(echo "$ours / $soxt" | bc -l)"
