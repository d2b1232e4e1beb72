#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build/fuzz) and runs each for SECONDS
# (default 60) from its seed corpus in fuzz/seeds. New inputs that reach
# new code go to build/fuzz/corpus/TARGET, crashes to build/fuzz/crashes.
# Exit status 1 when any target crashed.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
dir=$root/build/fuzz
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTESSIVOX_FUZZ=ON -DTESSIVOX_TESTS=OFF -DTESSIVOX_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_targets

status=0
mkdir -p "$dir/crashes"
for seeds in "$root"/fuzz/seeds/*/; do
    target=$(basename "$seeds")
    corpus=$dir/corpus/$target
    mkdir -p "$corpus"
    echo "== $target: ${seconds} s =="
    # The corpus folder first: libFuzzer adds what it finds there.
    if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" \
        -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 -max_len=65536 \
        -artifact_prefix="$dir/crashes/$target-" -print_final_stats=1 2>"$dir/$target.log"; then
        status=1
        grep -E "ERROR|SUMMARY|Test unit written" "$dir/$target.log" || tail -20 "$dir/$target.log"
    fi
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$dir/$target.log" | tr '\n' ' '
    echo
done
exit $status
