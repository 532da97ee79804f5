#!/usr/bin/env bash
# The new keys and the mouse in the real window: pause holds the frame and each N makes one
# step; H and ? show and hide the help panel; R gives the frame of a fresh start; a left drag
# and the wheel move the free camera's view as the keys do and leave the follow camera alone;
# F11 goes to full screen and back; F12 saves the frame in the window as a PNG, never over a file.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"
export HOME="$work/home"
mkdir -p "$HOME"

# same A B: identical pixel for pixel.
same() { [ "$({ compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1)" = 0 ]; }
# capture NAME: the window after the last input has been drawn, as $work/NAME.ppm.
capture() {
    sleep 0.6
    shot "$work/$1.ppm"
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

# The frame after K steps: a run of three frames reports the K steps it made before its last
# (its first frame waits for the window to be shown, so K depends on how busy the machine is).
start "$work/run" SDL_AUDIODRIVER=dummy -- --frames=3 --screenshot="$work/k-steps.png"
wait_exit
[ "$status" = 0 ] || fail "the three-frame run ended with $status"
steps=$(sed -n 's/^frames=3 steps=\([0-9]*\) .*/\1/p' "$work/stdout")
{ [ -n "$steps" ] && [ "$steps" -ge 1 ]; } || fail "the three-frame run reported '$(tail -n 1 "$work/stdout")'"

start "$work/run" SDL_AUDIODRIVER=dummy -- --paused
find_window
wait_title '^Fps:[0-9]+\.000000$' 4
capture fresh
capture fresh-later
same "$work/fresh.ppm" "$work/fresh-later.ppm" || fail "two frames drawn while paused differ"

# Help: the panel covers the top-left corner only.
key h
capture help
convert "$work/help.ppm" -crop 170x480+470+0 +repage "$work/help-right.ppm"
convert "$work/fresh.ppm" -crop 170x480+470+0 +repage "$work/fresh-right.ppm"
same "$work/help-right.ppm" "$work/fresh-right.ppm" || fail "the help panel reaches the right side"
awk -v d="$(difference "$work/fresh.ppm" "$work/help.ppm")" 'BEGIN { exit !(d > 0.05) }' ||
    fail "H showed no panel"
for hide in H question; do
    key "$hide"
    capture hidden
    same "$work/fresh.ppm" "$work/hidden.ppm" || fail "$hide did not hide the panel"
    key question
done
key h
capture hidden
same "$work/fresh.ppm" "$work/hidden.ppm" || fail "h did not hide the panel"
echo "help panel: shown and hidden"

# Steps: one N changes the frame; after K of them the frame is the three-frame run's last, so
# each made exactly one step; F12 saves it as the window shows it.
key n
capture one-step
same "$work/fresh.ppm" "$work/one-step.ppm" && fail "N made no step"
for _ in $(seq 2 "$steps"); do
    key N
done
capture k-steps
png=$(screenshot)
case "$png" in "$HOME"/spherarium-[0-9]*-[0-9]*.png) ;; *) fail "F12 printed '$png'" ;; esac
same "$png" "$work/k-steps.ppm" || fail "the PNG differs from the window"
same "$png" "$work/k-steps.png" || fail "$steps N presses did not make exactly $steps steps"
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
capture ran
same "$work/fresh.ppm" "$work/ran.ppm" && fail "the scene did not run"
key r
capture reset
same "$work/fresh.ppm" "$work/reset.ppm" || fail "R did not give the frame of a fresh start"
echo "reset: the frame of a fresh start"

# Mouse on the free camera: a quarter of the width is nine presses of Left; the whole width a
# full turn; a wheel notch is one press of Up or Down.
drag 100 260
capture dragged
same "$work/fresh.ppm" "$work/dragged.ppm" && fail "the drag did not turn the scene"
key Right Right Right Right Right Right Right Right Right
capture back
same "$work/fresh.ppm" "$work/back.ppm" || fail "a quarter-width drag is not nine Left presses"
drag 0 640
capture full-turn
awk -v d="$(difference "$work/fresh.ppm" "$work/full-turn.ppm")" 'BEGIN { exit !(d < 0.002) }' ||
    fail "a drag across the window is not a full turn"
key r
for wheel in "4 Down" "5 Up"; do
    xdotool mousemove --sync 320 240 click --repeat 5 --delay 30 "${wheel% *}"
    capture wheeled
    same "$work/fresh.ppm" "$work/wheeled.ppm" && fail "wheel button ${wheel% *} did not move the camera"
    key "${wheel#* }" "${wheel#* }" "${wheel#* }" "${wheel#* }" "${wheel#* }"
    capture back
    same "$work/fresh.ppm" "$work/back.ppm" || fail "wheel button ${wheel% *} is not ${wheel#* } x 5"
done
# The follow camera: neither moves it.
key F3
capture follow
drag 100 400
xdotool mousemove --sync 320 240 click --repeat 3 4
capture follow-after
same "$work/follow.ppm" "$work/follow-after.ppm" || fail "the mouse moved the follow camera"
echo "mouse: drag and wheel as the keys, follow camera left alone"

# Full screen and back; the followed ball stays round, so the aspect follows the window.
key F11
sleep 0.8
read -r ww wh <<<"$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')"
[ "$ww x $wh" = "1280 x 1024" ] || fail "F11 gave a window of ${ww}x${wh}"
capture full
convert "$work/full.ppm" -gravity center -crop 500x400+0+0 +repage "$work/full-middle.ppm"
read -r bw bh _ _ < <(red_box "$work/full-middle.ppm")
{ [ "$bh" -ge 40 ] && [ $((bw - bh)) -le 4 ] && [ $((bh - bw)) -le 4 ]; } ||
    fail "in full screen the followed ball is ${bw}x${bh}"
key F11
sleep 0.8
geometry=$(xwininfo -id "$wid")
{ grep -q 'Width: 640$' <<<"$geometry" && grep -q 'Height: 480$' <<<"$geometry" &&
    grep -q 'Absolute upper-left X:  0$' <<<"$geometry"; } || fail "F11 did not restore the window"
capture windowed
same "$work/follow.ppm" "$work/windowed.ppm" || fail "back from full screen, the frame differs"
echo "full screen: ${ww}x${wh}, ball ${bw}x${bh}, and back"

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
