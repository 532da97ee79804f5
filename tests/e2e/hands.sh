#!/usr/bin/env bash
# Hands in the real window, driven with xdotool: a press on a ball's pixel, dragged and let go,
# moves that ball while the others keep to physics; B adds a ball and the panel's count goes up;
# R takes the shot ball away; V shows the velocity arrows and hides them again exactly.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"

# same A B: identical pixel for pixel.
same() { [ "$({ compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1)" = 0 ]; }
# differs A B: not identical.
differs() { ! same "$1" "$2"; }
# capture NAME CHECK REFERENCE: captures the window as $work/NAME.ppm until CHECK REFERENCE
# $work/NAME.ppm holds, for 10 s at most; false if it never does.
capture() {
    local name=$1 check=$2 reference=$3
    for _ in $(seq 1 50); do
        shot "$work/$name.ppm"
        "$check" "$reference" "$work/$name.ppm" && return 0
        sleep 0.2
    done
    return 1
}
# masked IN OUT BOX...: IN with each box "x0,y0 x1,y1" painted black, as OUT.
masked() {
    local in=$1 out=$2 draws=()
    shift 2
    for box in "$@"; do
        draws+=(-draw "rectangle $box")
    done
    convert "$in" -fill black "${draws[@]}" "$out"
}
# box_around X Y: the square of 60 pixels around a point, for masked.
box_around() { echo "$(($1 - 30)),$(($2 - 30)) $(($1 + 30)),$(($2 + 30))"; }
# near A B: two numbers at most 3 apart.
near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }

# The first three built-in balls, paused: the red one is ball 0.
start "$work/run" SDL_AUDIODRIVER=dummy -- --balls=3 --paused --mute
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
shot "$work/fresh.ppm"
read -r w h x y < <(red_box "$work/fresh.ppm")
{ [ "$w" -ge 10 ] && [ "$h" -ge 10 ]; } || fail "no red ball in the fresh frame (${w}x${h})"

# Held while paused, it follows the pointer alone: nothing else in the frame changes.
tx=$((x - 30))
ty=$((y - 60))
xdotool mousemove --sync "$x" "$y" mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove --sync $((x - 5 * step)) $((y - 10 * step))
    sleep 0.05
done
at_target() {
    local bx by
    read -r _ _ bx by < <(red_box "$2")
    near "$bx" "$tx" && near "$by" "$ty"
}
capture held at_target none || fail "the held ball is not under the pointer at $tx, $ty"
masked "$work/fresh.ppm" "$work/fresh-rest.ppm" "$(box_around "$x" "$y")" "$(box_around "$tx" "$ty")"
masked "$work/held.ppm" "$work/held-rest.ppm" "$(box_around "$x" "$y")" "$(box_around "$tx" "$ty")"
same "$work/fresh-rest.ppm" "$work/held-rest.ppm" || fail "something else moved while paused"
echo "held while paused: from $x, $y to the pointer at $tx, $ty; nothing else moved"

# Running, the held ball stays under the pointer while the others fall and the scene turns.
key p
sleep 1
capture held-running at_target none || fail "running, the held ball left the pointer"
masked "$work/held-running.ppm" "$work/running-rest.ppm" "$(box_around "$tx" "$ty")"
masked "$work/held.ppm" "$work/held-rest2.ppm" "$(box_around "$tx" "$ty")"
differs "$work/held-rest2.ppm" "$work/running-rest.ppm" || fail "the other balls stood still"
# Let go, it falls.
xdotool mouseup 1
fallen() {
    local by
    read -r _ _ _ by < <(red_box "$2")
    [ "$by" -gt $((ty + 20)) ]
}
capture dropped fallen none || fail "let go, the ball did not fall"
echo "held while running: under the pointer as the scene ran; let go, it fell"
quit

# B adds a ball: the panel counts 11 on the exact engine, as a run started with 11 balls does.
# The panel's text is bright over a darkened scene: thresholded, only the text is left.
balls_line() { convert "$1" -crop 300x16+160+290 +repage -colorspace Gray -threshold 60% "$2"; }
start "$work/run" SDL_AUDIODRIVER=dummy -- --balls=11 --paused --overlay --mute
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
shot "$work/eleven.ppm"
quit
balls_line "$work/eleven.ppm" "$work/eleven-line.png"

start "$work/run" SDL_AUDIODRIVER=dummy -- --paused --mute
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
shot "$work/plain.ppm"
key h
shown() { balls_line "$2" "$work/line.png" && differs "$1" "$work/line.png"; }
convert -size 300x16 xc:black "$work/empty-line.png"
capture ten shown "$work/empty-line.png" || fail "H showed no panel"
balls_line "$work/ten.ppm" "$work/ten-line.png"
differs "$work/ten-line.png" "$work/eleven-line.png" || fail "ten balls read as eleven"
key b
counted() {
    balls_line "$2" "$work/line.png"
    same "$1" "$work/line.png"
}
capture shot-panel counted "$work/eleven-line.png" || fail "after B the panel does not read 11 balls"
echo "B: the panel counts 11 balls on the exact engine"

# R takes it away: the frame of a fresh start again (the panel hidden: its frame rate moves on).
key h r
capture reset same "$work/plain.ppm" || fail "R did not give the fresh start's frame"
key b
capture shot-plain differs "$work/plain.ppm" || fail "B showed no new ball"
key r
capture reset-again same "$work/plain.ppm" || fail "R left the shot ball"
echo "R: the shot ball is gone"

# V shows the arrows and hides them again exactly.
key v
capture arrows differs "$work/plain.ppm" || fail "V showed no arrows"
key V
capture no-arrows same "$work/plain.ppm" || fail "V did not hide the arrows exactly"
echo "V: arrows shown and hidden"
quit
echo "hands: ok"
