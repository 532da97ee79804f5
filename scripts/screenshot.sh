#!/usr/bin/env bash
# Makes docs/screenshot.png: the scene's frame after a number of frames (600 by default), saved
# by the program itself under its own Xvfb, so the same build gives the same picture.
# With a ball count and options for the program, makes docs/screenshot-BALLS[-OPTION...].png
# instead, e.g. `scripts/screenshot.sh 30 10000 --paused --follow` writes
# docs/screenshot-10000-paused-follow.png.
# Usage: scripts/screenshot.sh [frames] [balls [OPTION...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SPHERARIUM_BUILD_DIR:-"$root/build"}
frames=${1:-600}
balls=${2:-}
shift $(($# < 2 ? $# : 2))
name=screenshot
options=("$@")
if [ -n "$balls" ]; then
    name="screenshot-$balls"
    for option in "${options[@]}"; do
        name="$name-${option#--}"
    done
    options=(--balls="$balls" "${options[@]}")
fi

"$root/scripts/setup.sh" run test
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target spherarium spherarium_assets >/dev/null

. "$root/scripts/xvfb.sh"
start_xvfb
scratch=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$scratch"' EXIT

# The program never overwrites a file: it writes a new one, which then replaces the old.
(cd "$build/assets" && exec env SDL_AUDIODRIVER=dummy "$build/app/spherarium" --mute \
    --frames="$frames" --screenshot="$scratch/$name.png" "${options[@]}" >/dev/null)
mkdir -p "$root/docs"
mv "$scratch/$name.png" "$root/docs/$name.png"
echo "wrote docs/$name.png (frame $frames)"
