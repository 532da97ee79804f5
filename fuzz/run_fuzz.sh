#!/usr/bin/env bash
# Builds a libFuzzer target with clang (in build-fuzz) and runs it for a bounded time on a copy
# of its seed corpus, so the committed corpus stays as it is. Crashing inputs are kept in
# build-fuzz/findings/. Usage: fuzz/run_fuzz.sh [seconds] [target]   (default 60 bmp)
# Targets: bmp (the BMP reader), scene (the simulation step on decoded scenes), scene_file (the
# scene-file reader and writer).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
target=${2:-bmp}
build="$root/build-fuzz"

case "$target" in
bmp) options=() ;;
# Two header bytes and ten ball records of six doubles: nothing longer is read.
scene) options=(-max_len=482) ;;
# A few dozen lines: enough for every fault and the grid's neighbouring cells.
scene_file) options=(-max_len=4096) ;;
*)
    echo "run_fuzz.sh: unknown target '$target' (bmp, scene or scene_file)" >&2
    exit 2
    ;;
esac

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSPHERARIUM_FUZZ=ON -DSPHERARIUM_TESTS=OFF -DSPHERARIUM_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "fuzz_$target"
# The physics knows nothing of sound.
if ldd "$build/fuzz/fuzz_$target" | grep -i sdl; then
    echo "run_fuzz.sh: fuzz_$target loads SDL" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$build/findings"
cp "$root"/fuzz/corpus/"$target"/* "$work/corpus/"

status=0
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
    -artifact_prefix="$build/findings/$target-" "$work/corpus" 2>"$work/log" || status=$?

grep -E 'ERROR|SUMMARY|Test unit written|runtime error|time step' "$work/log" || true
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
echo "$target: executions: ${executions:-unknown} in $seconds s"
inputs=("$work"/corpus/*)
echo "$target: corpus after the run: ${#inputs[@]} inputs"
exit "$status"
