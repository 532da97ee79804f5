#!/usr/bin/env bash
# Scene files in the window: a loaded scene is drawn, R returns to it, and a --frames run saves
# its balls at the end in a file that loads again.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"
export HOME="$work/home"
mkdir -p "$HOME"

# same A B: identical pixel for pixel.
same() { [ "$({ compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1)" = 0 ]; }
capture() {
    sleep 0.6
    shot "$work/$1.ppm"
}

# Four balls in mid-air, moving fast across the view and clear of every surface for a while.
cat >"$work/run/four.txt" <<'SCENE'
# x y z vx vy vz
-150 150 150 8 0 0
150 100 150 -8 0 0
-150 -100 200 0 6 -3
120 -150 200 0 4 -6
SCENE

start "$work/run" SDL_AUDIODRIVER=dummy -- --paused
find_window
wait_title '^Fps:[0-9]+\.000000$' 4
capture built-in
quit

start "$work/run" SDL_AUDIODRIVER=dummy -- --paused --scene=four.txt
find_window
wait_title '^Fps:[0-9]+\.000000$' 4
capture fresh
same "$work/built-in.ppm" "$work/fresh.ppm" && fail "the loaded scene looks like the built-in one"
key p
sleep 1
key space
capture ran
same "$work/fresh.ppm" "$work/ran.ppm" && fail "the loaded scene did not run"
key r
capture reset
same "$work/fresh.ppm" "$work/reset.ppm" || fail "R did not return to the loaded scene"
quit
echo "R returns to the loaded scene"

start "$work/run" SDL_AUDIODRIVER=dummy -- --frames=30 --scene=four.txt --save-scene=end.txt
wait_exit
[ "$status" = 0 ] || fail "the frame run ended with status $status"
tail -n 1 "$work/stdout" | grep -q '^frames=30 ' || fail "report '$(tail -n 1 "$work/stdout")'"
head -n 1 "$work/run/end.txt" | grep -q '^# Spherarium saved scene' || fail "end.txt is no saved scene"
[ "$(grep -vc '^#' "$work/run/end.txt")" = 4 ] || fail "end.txt does not hold four balls"
(cd "$work/run" && env -u DISPLAY "$PROGRAM" --scene=end.txt --simulate=1 >/dev/null) ||
    fail "the saved scene did not load"
echo "a frame run saved its four balls"
