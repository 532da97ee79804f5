#!/usr/bin/env bash
# Installs what Spherarium needs from Debian's packages, by purpose:
#   run      building and running the program
#   test     the test suite, benchmarks and screenshots (an X server, xdotool, image tools)
#   package  building and checking the Debian package (from the files git tracks)
#   check    the style checks: clang-format and shellcheck over the files git tracks
#   web      the web page: emscripten, and Chromium driven by selenium for its tests
# Usage: scripts/setup.sh [run] [test] [package] [check] [web]; no argument means the first
# four.
# Idempotent: when everything is present it installs nothing and returns at once.
set -euo pipefail

run_packages=(
  g++ cmake make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev
  libsdl2-dev libsdl2-mixer-dev libpng-dev
)
test_packages=(
  g++-mingw-w64-x86-64
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils xauth imagemagick librsvg2-bin
  clang libclang-rt-dev
)
package_packages=(
  build-essential dpkg-dev debhelper lintian desktop-file-utils appstream git
)
check_packages=(
  clang-format shellcheck git
)
web_packages=(
  emscripten chromium chromium-driver python3-selenium python3-pil
)

[ $# -gt 0 ] || set -- run test package check
packages=()
for purpose in "$@"; do
  case "$purpose" in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    check) packages+=("${check_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    *) echo "setup.sh: unknown purpose '$purpose' (run, test, package, check or web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup.sh: installing needs root, and there is no sudo; as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq </dev/null
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
  "${missing[@]}" </dev/null
