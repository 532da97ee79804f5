#!/usr/bin/env bash
# Builds the web page with Debian's emscripten. The images and the sound are made by the native
# tools, as for the desktop, in a native Release build that also gives the desktop program the
# web tests compare against; then emscripten builds the page and the physics for node.
#   BUILD/native   the native build (tools, assets, the desktop program)
#   BUILD/wasm     the emscripten build
#   BUILD/site     the page: index.html, spherarium.js, .wasm and .data (the assets)
#   BUILD/wasm/web/spherarium_node.js   the physics under node (--simulate only)
# Usage: scripts/web.sh [BUILD] [extra cmake options for the emscripten build...]
# (BUILD defaults to build-web). Serve the page with: cd BUILD/site && python3 -m http.server
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-web"}
shift || true
mkdir -p "$build"
build=$(cd "$build" && pwd)

"$root/scripts/setup.sh" run web

cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=Release -DSPHERARIUM_TESTS=OFF \
    -DSPHERARIUM_BENCH=OFF >/dev/null
cmake --build "$build/native" -j"$(nproc)" --target spherarium_assets spherarium

# Debian's emscripten finds its JavaScript parser (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$build/wasm" -DCMAKE_BUILD_TYPE=Release \
    -DSPHERARIUM_ASSET_DIR="$build/native/assets" -DSPHERARIUM_SITE_DIR="$build/site" "$@" >/dev/null
cmake --build "$build/wasm" -j"$(nproc)"

echo "web.sh: the page is in $build/site; serve it with"
echo "    cd $build/site && python3 -m http.server 8000"
echo "and open http://localhost:8000/ (options: http://localhost:8000/?balls=1000&time-step=0.3)"
