#!/usr/bin/env bash
# Frame rate of the program with the help panel hidden and shown, each from its own --frames
# run, against an empty freeglut loop of the same window read from its title; all on one Xvfb
# display in one run. Also the step's mean cost as the program measured it.
# Usage: scripts/fps_bench.sh [frames] [seconds of the empty loop]
# (builds a Release build in build-release/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SPHERARIUM_BUILD_DIR:-"$root/build-release"}
frames=${1:-2000}
seconds=${2:-10}

"$root/scripts/setup.sh" run test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target spherarium spherarium_empty_loop spherarium_assets >/dev/null

. "$root/scripts/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb

# empty_fps: the mean of the empty loop's titles published after the first one.
empty_fps() {
    (cd "$build" && exec "$build/bench/spherarium_empty_loop" >/dev/null 2>&1) &
    local pid=$! wid="" rates=() last="" now
    for _ in $(seq 1 100); do
        wid=$(xdotool search --name '^(Empty loop|Fps:.*)$' 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    for _ in $(seq 1 $((seconds * 10))); do
        sleep 0.1
        now=$(xdotool getwindowname "$wid" 2>/dev/null || true)
        if [ "$now" != "$last" ] && [[ "$now" == Fps:* ]]; then
            [ -n "$last" ] && rates+=("${now#Fps:}")
            last=$now
        fi
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf '%s\n' "${rates[@]}" | awk '{ s += $1; n++ } END { if (n) printf "%.1f", s / n; else print 0 }'
}

# scene OPTION...: the program's report line for a --frames run.
scene() {
    (cd "$build/assets" && exec env SDL_AUDIODRIVER=dummy "$build/app/spherarium" --mute \
        --frames="$frames" "$@" 2>/dev/null | tail -n 1)
}

empty=$(empty_fps)
hidden=$(scene)
shown=$(scene --overlay)
field() { sed -E "s/.*$1=([0-9.]+).*/\\1/" <<<"$2"; }

echo "empty loop: $empty frames per second"
echo "help hidden: $hidden"
echo "help shown:  $shown"
awk -v e="$empty" -v h="$(field fps "$hidden")" -v s="$(field fps "$shown")" \
    -v p="$(field step_us "$hidden")" 'BEGIN {
    if (e > 0 && h > 0 && s > 0) {
        printf "a frame takes %.2f ms with the help hidden, %.2f ms shown, %.2f ms empty\n", 1000 / h, 1000 / s, 1000 / e
        printf "physics: %.2f us per step, %.3f%% of a frame\n", p, 100 * p / (1e6 / h)
    }
}'
