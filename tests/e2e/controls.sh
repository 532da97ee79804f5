#!/usr/bin/env bash
# The new keys and the mouse in the real window: pause holds the frame and each N makes one
# step; H and ? show and hide the help panel; R gives the frame of a fresh start; a left drag
# and the wheel move the free camera's view as the keys do and leave the follow camera alone;
# F11 goes to full screen and back; F12 saves the frame in the window as a PNG, never over a file.
# The program draws an input's frame when it gets to it: each check captures the window until
# it shows what it should (10 s at most), and an input that should change nothing is followed
# by one that changes the view in a known way.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"
export HOME="$work/home"
mkdir -p "$HOME"

# same A B: identical pixel for pixel.
same() { [ "$({ compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1)" = 0 ]; }
# differs A B: not identical.
differs() { ! same "$1" "$2"; }
# near A B: a mean difference below 0.002, as rounding leaves after a full turn.
near() { awk -v d="$(difference "$1" "$2")" 'BEGIN { exit !(d < 0.002) }'; }
# panel A B: B is A with the help panel: a mean difference above 0.05.
panel() { awk -v d="$(difference "$1" "$2")" 'BEGIN { exit !(d > 0.05) }'; }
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
# screenshot: presses F12 and prints the path the program reports.
screenshot() {
    local before
    before=$(grep -c '\.png$' "$work/stdout" || true)
    key F12
    for _ in $(seq 1 50); do
        [ "$(grep -c '\.png$' "$work/stdout" || true)" -gt "$before" ] && break
        sleep 0.1
    done
    grep '\.png$' "$work/stdout" | tail -n 1
}
drag() { # from-x to-x
    xdotool mousemove --sync "$1" 240 mousedown 1 mousemove --sync "$2" 240 mouseup 1
}

# The frame after K steps: a run of three frames draws one a step, so its last is the frame
# after three steps.
start "$work/run" SDL_AUDIODRIVER=dummy -- --frames=3 --screenshot="$work/k-steps.png"
wait_exit
[ "$status" = 0 ] || fail "the three-frame run ended with $status"
steps=$(sed -n 's/^frames=3 steps=\([0-9]*\) .*/\1/p' "$work/stdout")
[ "$steps" = 3 ] || fail "the three-frame run reported '$(tail -n 1 "$work/stdout")'"

start "$work/run" SDL_AUDIODRIVER=dummy -- --paused
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
shot "$work/fresh.ppm"
sleep 0.6
shot "$work/fresh-later.ppm"
same "$work/fresh.ppm" "$work/fresh-later.ppm" || fail "two frames drawn while paused differ"

# Help: the panel covers the left side, the physics panel beside it the top-right corner; the
# bottom-right corner still shows the scene. Each of its keys shows and hides them.
show_help() {
    key "$1"
    capture help panel "$work/fresh.ppm" || fail "$1 showed no panel"
}
hide_help() {
    key "$1"
    capture hidden same "$work/fresh.ppm" || fail "$1 did not hide the panel"
}
show_help h
convert "$work/help.ppm" -crop 170x70+470+410 +repage "$work/help-right.ppm"
convert "$work/fresh.ppm" -crop 170x70+470+410 +repage "$work/fresh-right.ppm"
same "$work/help-right.ppm" "$work/fresh-right.ppm" || fail "the help panels reach the bottom-right corner"
hide_help H
show_help question
hide_help question
show_help H
hide_help h
echo "help panel: shown and hidden"

# Steps: one N changes the frame; after K of them the frame is the three-frame run's last, so
# each made exactly one step; F12 saves it as the window shows it.
key n
capture one-step differs "$work/fresh.ppm" || fail "N made no step"
for _ in $(seq 2 "$steps"); do
    key N
done
capture k-steps same "$work/k-steps.png" || fail "$steps N presses did not make exactly $steps steps"
png=$(screenshot)
case "$png" in "$HOME"/spherarium-[0-9]*-[0-9]*.png) ;; *) fail "F12 printed '$png'" ;; esac
same "$png" "$work/k-steps.ppm" || fail "the PNG differs from the window"
first=$(md5sum <"$png")
second=$(screenshot)
{ [ "$second" != "$png" ] && [ -f "$second" ]; } || fail "a second F12 gave '$second'"
[ "$(md5sum <"$png")" = "$first" ] || fail "the first screenshot was changed"
mkdir "$HOME/Pictures"
third=$(screenshot)
[ "$(dirname "$third")" = "$HOME/Pictures" ] || fail "with ~/Pictures, F12 wrote '$third'"
echo "steps and screenshots: $steps steps by N, $(basename "$png"), $(basename "$second"), Pictures/$(basename "$third")"

# Reset: run a while, pause, R: the frame of a fresh start.
key p
sleep 1.5
key space
capture ran differs "$work/fresh.ppm" || fail "the scene did not run"
key r
capture reset same "$work/fresh.ppm" || fail "R did not give the frame of a fresh start"
echo "reset: the frame of a fresh start"

# Mouse on the free camera: a quarter of the width is nine presses of Left; the whole width a
# full turn (Left after it gives Left's frame); a wheel notch is one press of Up or Down.
drag 100 260
capture dragged differs "$work/fresh.ppm" || fail "the drag did not turn the scene"
key Right Right Right Right Right Right Right Right Right
capture back same "$work/fresh.ppm" || fail "a quarter-width drag is not nine Left presses"
key Left
capture left differs "$work/fresh.ppm" || fail "Left did not turn the scene"
key Right
capture back same "$work/fresh.ppm" || fail "Right did not undo Left"
drag 0 640
key Left
capture full-turn near "$work/left.ppm" || fail "a drag across the window is not a full turn"
key r
capture back near "$work/fresh.ppm" || fail "R after a full turn did not give the fresh frame"
for wheel in "4 Down" "5 Up"; do
    xdotool mousemove --sync 320 240 click --repeat 5 --delay 30 "${wheel% *}"
    capture wheeled differs "$work/back.ppm" || fail "wheel button ${wheel% *} did not move the camera"
    key "${wheel#* }" "${wheel#* }" "${wheel#* }" "${wheel#* }" "${wheel#* }"
    capture back near "$work/fresh.ppm" || fail "wheel button ${wheel% *} is not ${wheel#* } x 5"
done
# The follow camera: neither moves it. Left turns its view too, and shows when the mouse's
# input has been taken.
key F3
capture follow differs "$work/back.ppm" || fail "F3 did not switch the camera"
key Left
capture follow-left differs "$work/follow.ppm" || fail "Left did not turn the follow view"
key Right
capture follow-back same "$work/follow.ppm" || fail "Right did not undo Left on the follow view"
drag 100 400
xdotool mousemove --sync 320 240 click --repeat 3 4
key Left
capture follow-after same "$work/follow-left.ppm" || fail "the mouse moved the follow camera"
key Right
capture follow-back same "$work/follow.ppm" || fail "Right did not undo Left on the follow view"
echo "mouse: drag and wheel as the keys, follow camera left alone"

# Full screen and back; the followed ball stays round, so the aspect follows the window.
# round_ball A B: B shows, in its middle, a round red ball at least 40 pixels high.
round_ball() {
    convert "$2" -gravity center -crop 500x400+0+0 +repage "$work/full-middle.ppm"
    read -r bw bh _ _ < <(red_box "$work/full-middle.ppm")
    [ "$bh" -ge 40 ] && close_to "$bw" "$bh" 4
}
window_is() { # WIDTH HEIGHT X: waits (10 s at most) until the window has that size and place
    for _ in $(seq 1 50); do
        geometry=$(xwininfo -id "$wid")
        read -r ww wh wx <<<"$(awk '/Width:/ {w=$2} /Height:/ {h=$2} /Absolute upper-left X/ {x=$4}
                                  END {print w, h, x}' <<<"$geometry")"
        [ "$ww $wh $wx" = "$1 $2 $3" ] && return 0
        sleep 0.2
    done
    return 1
}
key F11
window_is 1280 1024 0 || fail "F11 gave a window of ${ww}x${wh} at x $wx"
capture full round_ball - || fail "in full screen the followed ball is ${bw}x${bh}"
key F11
window_is 640 480 0 || fail "F11 did not restore the window (${ww}x${wh} at x $wx)"
capture windowed same "$work/follow.ppm" || fail "back from full screen, the frame differs"
echo "full screen: 1280x1024, ball ${bw}x${bh}, and back"

key Escape
wait_exit
[ "$status" = 0 ] || fail "Escape ended with $status"
[ ! -s "$work/stderr" ] || fail "standard error: $(cat "$work/stderr")"

# F12 with nowhere to write: one line on standard error, and the program goes on.
export HOME="$work/no-such-home"
start "$work/run" SDL_AUDIODRIVER=dummy -- --paused
find_window
key F12
for _ in $(seq 1 50); do
    [ -s "$work/stderr" ] && break
    sleep 0.1
done
sleep 0.3
running || fail "a failed screenshot ended the program"
[ "$(cat "$work/stderr")" = "spherarium: cannot save a screenshot in $HOME: No such file or directory" ] ||
    fail "standard error: '$(cat "$work/stderr")'"
key Escape
wait_exit
[ "$status" = 0 ] || fail "Escape ended with $status"
echo "controls: ok"
