#!/usr/bin/env bash
# Makes docs/screenshot.png: the scene's frame after a number of frames (600 by default), saved
# by the program itself under its own Xvfb, so the same build gives the same picture.
# Usage: scripts/screenshot.sh [frames]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SPHERARIUM_BUILD_DIR:-"$root/build"}
frames=${1:-600}

"$root/scripts/setup.sh" run test
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target spherarium spherarium_assets >/dev/null

. "$root/scripts/xvfb.sh"
start_xvfb
scratch=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$scratch"' EXIT

# The program never overwrites a file: it writes a new one, which then replaces the old.
(cd "$build/assets" && exec env SDL_AUDIODRIVER=dummy "$build/app/spherarium" --mute \
    --frames="$frames" --screenshot="$scratch/screenshot.png" >/dev/null)
mkdir -p "$root/docs"
mv "$scratch/screenshot.png" "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png (frame $frames)"
