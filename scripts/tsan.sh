#!/usr/bin/env bash
# Builds the test programs of the threaded parts under ThreadSanitizer (in
# build/tsan) and runs those tests: the callback container, the peak-cache
# worker, audio out and in with the test backend, the worker pool and the
# parallel analyses. Exit status 1 when a test fails or a race is reported.
#   scripts/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=$root/build/tsan
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIVOX_TSAN=ON \
    -DTESSIVOX_WERROR=ON -DTESSIVOX_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target platform_core_tests engine_tests view_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
status=0
run() {  # program, filter
    echo "== ThreadSanitizer: $1 $2 =="
    "$dir/tests/$1" --gtest_filter="$2" --gtest_brief=1 || status=1
}
run platform_core_tests 'WorkerPoolTest.*'
run engine_tests 'CallbackContainer.*:AudioOut.*:AudioIn.*:AudioPlayer.*:HDRecorder.*:SpectrogramAnalyzer.*:LPCSpectrogramAnalyzer.*:FZeroAnalyzer.*:FZeroPlotObject.*:FormantAnalyzeTest.*'
run view_tests 'WavePeakCacheTest.*:SpectrogramView.*:FormantPlotTest.*:FZeroPlot.*'
exit $status
