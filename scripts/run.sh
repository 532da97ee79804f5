#!/usr/bin/env bash
# Sets up, builds and starts Spherarium in the folder of its generated images and sound.
# Builds only the program and its assets, in a Release folder of its own (build-run/), so that
# the tests' build folder is neither used nor rebuilt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SPHERARIUM_BUILD_DIR:-"$root/build-run"}

"$root/scripts/setup.sh" run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPHERARIUM_TESTS=OFF \
    -DSPHERARIUM_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target spherarium spherarium_assets

cd "$build/assets"
exec "$build/app/spherarium" "$@"
