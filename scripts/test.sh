#!/usr/bin/env bash
# Sets up, builds and runs every test of Spherarium under CTest.
# Without a DISPLAY it starts its own Xvfb on a free display number and stops it afterwards.
# Usage: scripts/test.sh [build-dir] [extra cmake options...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
shift || true

"$root/scripts/setup.sh" run test

cmake -S "$root" -B "$build" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"

. "$root/scripts/xvfb.sh"
trap stop_xvfb EXIT
if [ -z "${DISPLAY:-}" ]; then
    start_xvfb
    echo "test.sh: started Xvfb on $DISPLAY"
fi

# A sanitizer build has the leak suppressions of the libraries it uses built in (tests/lsan.supp).
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# No session bus in a test run: SDL's audio would have D-Bus fork an autolaunch helper for one,
# and a fork in a threaded program under the sanitizers can hang the child.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/spherarium-test-bus}

cd "$build"
# SPHERARIUM_CTEST_ARGS selects tests, e.g. "-LE e2e" to leave out the end-to-end tests.
# shellcheck disable=SC2086
ctest --output-on-failure -j"$(nproc)" --timeout 600 ${SPHERARIUM_CTEST_ARGS:-}
