#!/usr/bin/env bash
# F0 over a corpus of short espeak-ng utterances, three ways: one
# tessivox-cli batch on all cores (--jobs = the core count), GNU parallel
# running one tessivox-cli process per file on as many jobs, and a Praat
# script analysing the same files one after another in one process (and,
# for a fair count of cores, the list split in one part per job, each part
# analysed by its own Praat process under GNU parallel).
# Best of 3 wall-clock times each, printed with files per second and the
# ratio ours/peer (goal: <= 1.0 against GNU parallel, < 1.0 against Praat).
# The batch and the parallel run must give the same bytes: checked too.
# usage: bench/Batch_vs_parallel_praat.sh [BUILD_DIR] [FILES] [JOBS]
#        (defaults build/release, 500, the number of cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/release}/Source/Cli/tessivox-cli
files=${2:-500}
jobs=${3:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/corpus"
words=(north wind sun disputing stronger traveller cloak warm agreed first)
for i in $(seq 1 "$files"); do
    name=$(printf 'utt%04d' "$i")
    espeak-ng -s 170 -w "$work/corpus/$name.wav" \
        "${words[$((i % 10))]} ${words[$(((i / 10) % 10))]} number $i"
done
ls "$work"/corpus/*.wav > "$work/list.txt"
seconds=$(soxi -D "$work"/corpus/*.wav | awk '{s += $1} END {printf "%.1f", s}')

best_of() {  # command... ; each run gets a fresh output folder $work/out
    local best=""
    for _ in 1 2 3; do
        rm -rf "$work/out" && mkdir "$work/out"
        local start end t
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

report() {  # label seconds
    printf '%-44s %7.3f s  %7.1f files/s\n' "$1" "$2" "$(echo "$files / $2" | bc -l)"
}

ours_batch() { "$cli" f0 --jobs "$jobs" --files-from "$work/list.txt" --out-dir "$work/out"; }
ours_parallel() {
    parallel --will-cite -j "$jobs" "$cli" f0 {} '>' "$work/out"/{/.}.txt :::: "$work/list.txt"
}
praat_serial() {
    praat --run "$root/bench/batch/praat_pitch_corpus.praat" "$work/list.txt" "$work/out" 85 450
}
praat_parallel() {  # the list in one part per job, a Praat process for each
    rm -f "$work"/part.*
    split -n "l/$jobs" "$work/list.txt" "$work/part."
    parallel --will-cite -j "$jobs" praat --run "$root/bench/batch/praat_pitch_corpus.praat" \
        {} "$work/out" 85 450 ::: "$work"/part.*
}
outputs() { find "$work/out" -name '*.txt' | wc -l; }

echo "$files espeak-ng files, $seconds s of speech; $jobs jobs on $(nproc) cores"
t_batch=$(best_of ours_batch)
cp -r "$work/out" "$work/batch"
t_parallel=$(best_of ours_parallel)
if diff -r "$work/batch" "$work/out" > /dev/null; then same="byte-identical"; else same="DIFFER"; fi
t_praat=$(best_of praat_serial)
[ "$(outputs)" = "$files" ] || echo "warning: the Praat script wrote $(outputs) of $files files"
t_praat_parallel=$(best_of praat_parallel)
[ "$(outputs)" = "$files" ] || echo "warning: Praat in parallel wrote $(outputs) of $files files"
report "tessivox-cli f0 --jobs $jobs (one process)" "$t_batch"
report "GNU parallel, tessivox-cli f0 per file" "$t_parallel"
report "Praat script, one process" "$t_praat"
report "GNU parallel, Praat script on $jobs parts" "$t_praat_parallel"
printf 'ratio batch/GNU parallel   %5.2f (goal <= 1.0); outputs %s\n' \
    "$(echo "$t_batch / $t_parallel" | bc -l)" "$same"
printf 'ratio batch/Praat          %5.2f (goal < 1.0)\n' "$(echo "$t_batch / $t_praat" | bc -l)"
printf 'ratio batch/Praat parallel %5.2f\n' "$(echo "$t_batch / $t_praat_parallel" | bc -l)"
