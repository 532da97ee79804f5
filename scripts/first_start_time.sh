#!/usr/bin/env bash
# Seconds from a fresh clone to the program's first window: clones this repository at REVISION
# (default HEAD) into a scratch folder, runs its scripts/run.sh under an Xvfb of its own, and
# polls for the window. Packages are taken as installed. The clone is removed afterwards.
# Usage: scripts/first_start_time.sh [REVISION]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
revision=${1:-HEAD}

scratch=$(mktemp -d)
run=""
. "$root/scripts/xvfb.sh"
finish() {
    # run.sh and the program it becomes lead a process group of their own.
    if [ -n "$run" ]; then
        kill -- -"$run" 2>/dev/null || true
        wait "$run" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$scratch"
}
trap finish EXIT
start_xvfb

commit=$(git -C "$root" rev-parse --verify "$revision^{commit}")
start=$(date +%s.%N)
git clone -q --no-local --no-checkout "$root" "$scratch/clone"
git -C "$scratch/clone" checkout -q "$commit"
set -m
(cd "$scratch/clone" && exec env HOME="$scratch" SDL_AUDIODRIVER=dummy scripts/run.sh \
    >"$scratch/run.log" 2>&1) &
run=$!
set +m
until xdotool search --name '^(Spherarium|Fps:.*)$' >/dev/null 2>&1; do
    if ! kill -0 "$run" 2>/dev/null; then
        cat "$scratch/run.log" >&2
        echo "first_start_time: run.sh ended before a window appeared" >&2
        exit 1
    fi
    sleep 0.1
done
awk -v a="$start" -v b="$(date +%s.%N)" -v c="${commit:0:10}" \
    'BEGIN { printf "%s: first window %.1f s after the clone began\n", c, b - a }'
