#!/usr/bin/env bash
# Installs what building, running and testing Tessivox needs on Debian 12.
# Idempotent: packages already present are skipped, and the package lists
# are refreshed at most once per run.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build pkg-config ccache clang-format
  # libraries
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n
  # the English translation of the user interface: lupdate and lrelease
  qt6-tools-dev qt6-l10n-tools
  libgl-dev libfftw3-dev libasound2-dev libuemf-dev fonts-noto-cjk
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # test oracles and harness (only what is named here is installed: no
  # recommended package comes along, so xvfb-run's xauth is listed itself)
  sox libsox-fmt-base sndfile-programs libsndfile1-dev ffmpeg espeak-ng
  python3 python3-numpy python3-scipy alsa-utils xvfb xauth xdotool poppler-utils hyperfine bc
  praat util-linux coreutils diffutils speech-tools
  # fuzzing: clang with libFuzzer and the sanitizer runtimes, llvm-symbolizer
  clang libclang-rt-14-dev llvm
  # batch work: single-file commands spread over cores and machines in tests and benchmarks
  parallel
  # readers of exported plots: metafiles (two independent ones), SVG, bitmaps;
  # the office suite's metafile test skips where it is not installed
  emf2svg librsvg2-bin libreoffice-draw-nogui
  # desktop integration checks: the desktop entry, MIME types and default
  # applications of an install (xdg-mime asks mimetype outside a session)
  desktop-file-utils xdg-utils shared-mime-info libfile-mimeinfo-perl
  # the Debian package: cpack reads the programs' library needs with file
  # and dpkg-shlibdeps
  file dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
