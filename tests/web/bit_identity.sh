#!/usr/bin/env bash
# The physics built to WebAssembly and run under node must leave every ball where the desktop
# build leaves it, bit for bit: both save the scene after the same steps (17 significant digits:
# the exact doubles) and the files must be the same, as must the counts in the report line.
# Built-in, generated and loaded scenes, through both engines.
# Usage: tests/web/bit_identity.sh NATIVE_PROGRAM NODE_PROGRAM_JS
set -euo pipefail

native=$1
wasm=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's node 20 would fetch the .wasm; emscripten's loader reads the file itself without it.
node_run() { node --no-experimental-fetch "$wasm" "$@"; }

# The report without its timings: steps, balls and events.
counts() { sed -E 's/ seconds=.*//' "$1"; }

passed=0
failed=0
# run NAME OPTION...: both builds, the same options, one saved scene each.
run() {
    local name=$1
    shift
    "$native" "$@" --save-scene="$work/$name.native.txt" >"$work/$name.native.out"
    node_run "$@" --save-scene="$work/$name.wasm.txt" >"$work/$name.wasm.out"
    if cmp -s "$work/$name.native.txt" "$work/$name.wasm.txt" &&
        [ "$(counts "$work/$name.native.out")" = "$(counts "$work/$name.wasm.out")" ]; then
        echo "same: $name ($(counts "$work/$name.native.out"))"
        passed=$((passed + 1))
    else
        echo "DIFFERENT: $name" >&2
        diff "$work/$name.native.out" "$work/$name.wasm.out" >&2 || true
        cmp "$work/$name.native.txt" "$work/$name.wasm.txt" >&2 || true
        failed=$((failed + 1))
    fi
}

run builtin-classic --simulate=3000
run builtin-exact --simulate=3000 --engine=exact
run builtin-classic-step-3 --simulate=1000 --time-step=3
run builtin-exact-step-10 --simulate=500 --time-step=10 --engine=exact
run generated-100 --simulate=1000 --balls=100 --seed=3
run generated-1000 --simulate=300 --balls=1000 --seed=7
run generated-10000 --simulate=20 --balls=10000
run generated-100000-placed --simulate=0 --balls=100000 --seed=9
# A scene the desktop saved, loaded by both and run on.
"$native" --simulate=700 --save-scene="$work/middle.txt" >/dev/null
run loaded-classic --simulate=700 --scene="$work/middle.txt" --engine=classic
run loaded-exact --simulate=700 --scene="$work/middle.txt"

echo "identity: $passed passed, $failed failed"
[ "$failed" = 0 ]
