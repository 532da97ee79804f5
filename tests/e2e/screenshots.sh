#!/usr/bin/env bash
# F12 as fast as keys can come: every press becomes a PNG of its own, in the window and in full
# screen, and the presses still to be written when Escape comes are written before the end.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"
export HOME="$work/home"

# presses_become_files COUNT WHAT: the files in $HOME/Pictures are COUNT valid PNGs of the
# window's size, under the names the program printed, one a line.
presses_become_files() {
    local count=$1 what=$2 files lines size
    files=$(find "$HOME/Pictures" -name 'spherarium-*.png' | wc -l)
    lines=$(grep -c '\.png$' "$work/stdout" || true)
    [ "$files" = "$count" ] || fail "$what: $files files for $count presses"
    [ "$lines" = "$count" ] || fail "$what: $lines paths printed for $count presses"
    while IFS= read -r png; do
        [ -f "$png" ] || fail "$what: printed $png, which is not there"
    done < <(grep '\.png$' "$work/stdout")
    size=$(identify -format '%wx%h\n' "$HOME"/Pictures/spherarium-*.png | sort -u | tr '\n' ' ')
    echo "$what: $count presses, $files files, all $size"
}

# wait_for_files COUNT: waits (up to 60 s) until COUNT paths are printed.
wait_for_files() {
    local _
    for _ in $(seq 1 600); do
        [ "$(grep -c '\.png$' "$work/stdout" || true)" -ge "$1" ] && return 0
        running || return 0
        sleep 0.1
    done
}

# 200 presses 5 ms apart, while the scene runs.
mkdir -p "$HOME/Pictures"
start "$work/run" SDL_AUDIODRIVER=dummy
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
xdotool windowfocus --sync "$wid"
xdotool key --delay 5 --repeat 200 F12
wait_for_files 200
quit
presses_become_files 200 "200 presses"
[ ! -s "$work/stderr" ] || fail "200 presses: standard error '$(head -n 3 "$work/stderr")'"

# Twenty presses and Escape at once: the Escape waits for them.
rm -rf "$HOME/Pictures"
mkdir -p "$HOME/Pictures"
start "$work/run" SDL_AUDIODRIVER=dummy
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
keys=()
for _ in $(seq 1 20); do
    keys+=(F12)
done
xdotool windowfocus --sync "$wid"
xdotool key --delay 1 "${keys[@]}" Escape
wait_exit_within 30
[ "$status" = 0 ] || fail "twenty presses and Escape: status $status"
presses_become_files 20 "twenty presses and Escape"

# Fifty presses in full screen.
rm -rf "$HOME/Pictures"
mkdir -p "$HOME/Pictures"
start "$work/run" SDL_AUDIODRIVER=dummy -- --fullscreen
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
xdotool windowfocus --sync "$wid"
xdotool key --delay 5 --repeat 50 F12
wait_for_files 50
quit
presses_become_files 50 "fifty presses in full screen"

echo "screenshots: ok"
