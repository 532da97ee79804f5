#!/usr/bin/env bash
# Above ten balls: a driver without shaders gets the plain spheres that --no-shaders asks for,
# pixel for pixel, with one line on standard error; the shaders draw nearly the same frame; the
# built-in ten never try the shaders. At ten thousand balls every key and the mouse still move
# the view, and Escape still ends the program.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"

# same A B: identical pixel for pixel.
same() { [ "$({ compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1)" = 0 ]; }
# frames NAME VAR=value... -- OPTION...: the last of three paused frames as $work/NAME.png, and
# the run's standard error as $work/NAME.err.
frames() {
    local name=$1
    shift
    start "$work/run" SDL_AUDIODRIVER=dummy "$@" --frames=3 --paused --mute --screenshot="$work/$name.png"
    wait_exit
    [ "$status" = 0 ] || fail "$name: status $status"
    cp "$work/stderr" "$work/$name.err"
}
notice='^Spherarium: balls drawn as plain spheres, which is slower: '

frames spheres -- --balls=1000 --no-shaders
frames no-shaders MESA_GL_VERSION_OVERRIDE=1.4 -- --balls=1000
frames shaders -- --balls=1000
[ ! -s "$work/spheres.err" ] || fail "--no-shaders: '$(cat "$work/spheres.err")'"
[ ! -s "$work/shaders.err" ] || fail "shaders: '$(cat "$work/shaders.err")'"
{ [ "$(wc -l <"$work/no-shaders.err")" = 1 ] && grep -Eq "$notice.*version 2\.0" "$work/no-shaders.err"; } ||
    fail "a driver without shaders: '$(cat "$work/no-shaders.err")'"
same "$work/spheres.png" "$work/no-shaders.png" || fail "without shaders the frame is not the plain spheres'"
same "$work/spheres.png" "$work/shaders.png" && fail "the shaders drew nothing of their own"
d=$(difference "$work/spheres.png" "$work/shaders.png")
echo "1000 balls, shaders against spheres: mean difference $d"
awk -v d="$d" 'BEGIN { exit !(d < 0.01) }' || fail "the shaders' frame is far from the spheres' ($d)"

frames ten -- --balls=10
frames ten-no-shaders MESA_GL_VERSION_OVERRIDE=1.4 -- --balls=10
[ ! -s "$work/ten-no-shaders.err" ] || fail "ten balls tried the shaders: '$(cat "$work/ten-no-shaders.err")'"
same "$work/ten.png" "$work/ten-no-shaders.png" || fail "the ten balls' frame depends on the shaders"

# Ten thousand balls, held still: each input moves the view.
start "$work/run" SDL_AUDIODRIVER=dummy -- --balls=10000 --paused --mute
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
expect_view changed "start"
expect_view changed "up arrow" Up Up Up Up Up
expect_view changed "left arrow" Left
xdotool mousemove --sync 320 240 click --repeat 3 --delay 30 5
expect_view changed "wheel"
xdotool mousemove --sync 200 240 mousedown 1 mousemove --sync 300 240 mouseup 1
expect_view changed "drag"
expect_view changed "follow camera" F3
expect_view changed "help panel" h
quit
[ ! -s "$work/stderr" ] || fail "ten thousand balls: '$(cat "$work/stderr")'"
echo "many balls: ok"
