#!/usr/bin/env bash
# Tests the web page that scripts/web.sh built in BUILD: the physics under node against the
# desktop build, bit for bit, then the page in headless Chromium through selenium. The browser
# tests' screenshots are kept in BUILD/artifacts.
# Usage: scripts/web_test.sh [BUILD] [browser test name...]   (BUILD defaults to build-web)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-web"}
shift || true

"$root/scripts/setup.sh" web

echo "== The physics under node against the desktop's"
"$root/tests/web/bit_identity.sh" "$build/native/app/spherarium" \
    "$build/wasm/web/spherarium_node.js"

echo "== The page in headless Chromium"
# Debian's python3 is the one with selenium.
/usr/bin/python3 "$root/tests/web/browser_test.py" "$build/site" "$build/artifacts" "$@"
