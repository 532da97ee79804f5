#!/usr/bin/env bash
# Frame rates of the program from --frames runs, all on one Xvfb display.
#
# Without ball counts: the built-in scene with the help panel hidden and shown, against an empty
# freeglut loop of the same window read from its title, and the step's mean cost.
#
# With ball counts: for each count, the whole scene as it starts (physics included), split into
# the step's share and the drawing's; the same scene held still (--paused: drawing only); and
# both again with every ball a plain sphere from its display list (--no-shaders). Above 1000
# balls a run with shaders draws frames * 1000 / N frames, at least 200 (the first frames wait
# for the window); above 100 balls a run of plain spheres draws frames * 100 / N, at least 5.
#
# SPHERARIUM_BENCH_STILL=1 measures only the scenes held still, for a step too slow to run.
#
# SPHERARIUM_BENCH_KEYS="h v" presses those keys (xdotool's names) in each window as soon as it
# shows, before most of its frames: with "h v", the help and physics panels, the chart and the
# velocity arrows are on. The frames drawn before the keys arrive count too, so use many frames.
#
# Usage: scripts/fps_bench.sh [frames] [seconds of the empty loop] [ball count...]
#   e.g. scripts/fps_bench.sh 2000 10
#        scripts/fps_bench.sh 2000 10 10 1000 10000 100000
# (builds a Release build in build-release/, or in SPHERARIUM_BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SPHERARIUM_BUILD_DIR:-"$root/build-release"}
frames=${1:-2000}
seconds=${2:-10}
shift $(($# < 2 ? $# : 2))
counts=("$@")
for count in "${counts[@]}"; do
    { [[ "$count" =~ ^[0-9]+$ ]] && [ "$count" -ge 1 ] && [ "$count" -le 100000 ]; } || {
        echo "fps_bench.sh: a ball count is a whole number from 1 to 100000, not '$count'" >&2
        exit 2
    }
done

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

# scene FRAMES OPTION...: the program's report line for a --frames run.
scene() {
    local n=$1
    shift
    local keys=()
    read -r -a keys <<<"${SPHERARIUM_BENCH_KEYS:-}"
    if [ ${#keys[@]} -eq 0 ]; then
        (cd "$build/assets" && exec env SDL_AUDIODRIVER=dummy "$build/app/spherarium" --mute \
            --frames="$n" "$@" 2>/dev/null | tail -n 1)
        return
    fi
    local out pid wid=""
    out=$(mktemp)
    (cd "$build/assets" && exec env SDL_AUDIODRIVER=dummy "$build/app/spherarium" --mute \
        --frames="$n" "$@" >"$out" 2>/dev/null) &
    pid=$!
    for _ in $(seq 1 300); do
        wid=$(xdotool search --name '^(Spherarium|Fps:.*)$' 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && break
        sleep 0.02
    done
    if [ -n "$wid" ]; then
        xdotool windowfocus "$wid" 2>/dev/null || true
        xdotool key "${keys[@]}" 2>/dev/null || true
    fi
    wait "$pid" || true
    tail -n 1 "$out"
    rm -f "$out"
}
field() { sed -E "s/.*$1=([0-9.]+).*/\\1/" <<<"$2"; }

if [ ${#counts[@]} -eq 0 ]; then
    empty=$(empty_fps)
    hidden=$(scene "$frames")
    shown=$(scene "$frames" --overlay)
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
    exit 0
fi

# One line per count and way of drawing: frames per second of the running scene, its frame in
# ms split into the step and the rest (drawing, the frame-rate counter, the window system), and
# the frames per second of the scene held still.
printf '%-7s %-8s %7s %9s %10s %10s %13s\n' balls drawing fps frame_ms physics_ms drawing_ms paused_fps
for count in "${counts[@]}"; do
    for drawing in shaders spheres; do
        extra=()
        if [ "$drawing" = shaders ]; then
            n=$((count <= 1000 ? frames : frames * 1000 / count))
            n=$((n < 200 ? 200 : n))
        else
            extra=(--no-shaders)
            n=$((count <= 100 ? frames : frames * 100 / count))
            n=$((n < 5 ? 5 : n))
        fi
        running="fps=0 step_us=0"
        if [ -z "${SPHERARIUM_BENCH_STILL:-}" ]; then
            running=$(scene "$n" --balls="$count" "${extra[@]}")
        fi
        still=$(scene "$n" --balls="$count" --paused "${extra[@]}")
        awk -v b="$count" -v d="$drawing" -v f="$(field fps "$running")" \
            -v s="$(field step_us "$running")" -v p="$(field fps "$still")" 'BEGIN {
            frame = f > 0 ? 1000 / f : 0
            printf "%-7d %-8s %7.1f %9.2f %10.2f %10.2f %13.1f\n", b, d, f, frame, s / 1000, frame - s / 1000, p
        }'
    done
done
