#!/usr/bin/env bash
# Tessivox build entry point.
#   ./build.sh run    install what is missing, build, start on the example sound
#   ./build.sh test   install what is missing, build, run every test (also
#                     under AddressSanitizer and UndefinedBehaviorSanitizer)
#                     and fuzz each reader for a few seconds
#   ./build.sh fuzz [SECONDS]   fuzz each reader for SECONDS (default 60)
#   ./build.sh tsan   build under ThreadSanitizer and run the tests of the
#                     threaded parts (callbacks, peak cache, audio in and
#                     out, worker pool, the parallel analyses)
#   ./build.sh install [PREFIX]   build and install under PREFIX (default
#                     /usr/local; ~/.local for one user), desktop entry, file
#                     types, icons and manual pages included
#   ./build.sh uninstall          remove what the last install put there
#   ./build.sh package            build the Debian package build/package/tessivox_*.deb
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

configure_and_build() {  # folder, extra cmake arguments...
    local dir=$1; shift
    # Our own builds hold the code to no warning at all.
    cmake -S "$root" -B "$dir" -G Ninja -DTESSIVOX_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

run_tests() {  # folder, label
    echo "== tests: $2 =="
    (cd "$1" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

case "${1:-}" in
    run)
        scripts/install-deps.sh
        configure_and_build build/run -DCMAKE_BUILD_TYPE=Release -DTESSIVOX_TESTS=OFF -DTESSIVOX_BENCH=OFF
        shift
        if [ -x build/run/Source/App/tessivox ]; then
            exec build/run/Source/App/tessivox "${@:-$root/examples/speech.wav}"
        fi
        exec build/run/Source/Cli/tessivox-cli info "${@:-$root/examples/speech.wav}"
        ;;
    test)
        scripts/install-deps.sh
        configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
        configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DTESSIVOX_SANITIZE=ON -DTESSIVOX_BENCH=OFF
        status=0
        run_tests build/release "release" || status=1
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
            run_tests build/asan "AddressSanitizer + UndefinedBehaviorSanitizer" || status=1
        echo "== fuzzing: 3 s per reader =="
        scripts/fuzz.sh 3 || status=1
        if [ $status -eq 0 ]; then echo "All tests passed (release and sanitizer builds)."; fi
        exit $status
        ;;
    tsan)
        scripts/install-deps.sh
        exec scripts/tsan.sh
        ;;
    fuzz)
        scripts/install-deps.sh
        exec scripts/fuzz.sh "${2:-60}"
        ;;
    install)
        scripts/install-deps.sh
        configure_and_build build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIVOX_TESTS=OFF -DTESSIVOX_BENCH=OFF
        cmake --install build/run --prefix "${2:-/usr/local}"
        ;;
    uninstall)
        cmake --build build/run --target uninstall
        ;;
    package)
        scripts/install-deps.sh
        configure_and_build build/package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIVOX_TESTS=OFF -DTESSIVOX_BENCH=OFF
        (cd build/package && cpack -G DEB)
        ;;
    *)
        echo "usage: ./build.sh run [FILE...] | test | tsan | fuzz [SECONDS] | install [PREFIX] | uninstall | package" >&2
        exit 2
        ;;
esac
