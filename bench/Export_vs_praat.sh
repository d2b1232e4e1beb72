#!/usr/bin/env bash
# An exported page: tessivox-cli plot of an 80 x 80 mm page at 300 dpi with
# the waveform, the narrow-band spectrogram, F0 and power over the time
# ruler (as EMF and as BMP), against Praat drawing a spectrogram and its
# pitch into the picture window and saving it as a 300-dpi PNG, both whole
# processes on the example speech (6.3 s at 22050 Hz), best of 5
# wall-clock times. A second row times a 200 x 150 mm page at 600 dpi.
# Goals: 1.5 s or less for the 80 mm page, 5 s for the large one, and at
# most 1.5 times Praat's time.
# usage: bench/Export_vs_praat.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$root/examples/speech.wav
cat > "$work/picture.praat" <<'PRAAT'
form Picture
    sentence in
    sentence out
endform
sound = Read from file: in$
spectrogram = To Spectrogram: 0.025, 8000, 0.002, 20, "Gaussian"
selectObject: sound
pitch = To Pitch: 0, 75, 600
Select outer viewport: 0, 3.15, 0, 3.15
selectObject: spectrogram
Paint: 0, 0, 0, 0, 100, "yes", 50, 6, 0, "yes"
selectObject: pitch
Draw: 0, 0, 0, 500, "no"
Save as 300-dpi PNG file: out$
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

views="--view wave,nb,f0,power"
emf=$(best_of "$cli" plot "$in" "$work/p.emf" $views --size-mm 80:80 --dpi 300)
bmp=$(best_of "$cli" plot "$in" "$work/p.bmp" $views --size-mm 80:80 --dpi 300)
large=$(best_of "$cli" plot "$in" "$work/l.bmp" $views --size-mm 200:150 --dpi 600)
praat=$(best_of praat --run "$work/picture.praat" "$in" "$work/praat.png")
printf 'tessivox-cli plot 80x80 mm 300 dpi EMF   %7.3f s (goal <= 1.5)\n' "$emf"
printf 'tessivox-cli plot 80x80 mm 300 dpi BMP   %7.3f s (goal <= 1.5)\n' "$bmp"
printf 'tessivox-cli plot 200x150 mm 600 dpi BMP %7.3f s (goal <= 5)\n' "$large"
printf 'praat spectrogram + pitch 300-dpi PNG    %7.3f s\n' "$praat"
printf 'ratio ours (EMF)/praat                   %7.2f (goal <= 1.5)\n' "$(echo "$emf / $praat" | bc -l)"
