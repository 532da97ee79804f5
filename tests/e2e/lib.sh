# shellcheck shell=bash
# Shared steps of the end-to-end tests: start the program in a folder, find its window, send
# keys, capture its pixels. Sourced by each test; expects PROGRAM and ASSETS in the environment.
set -euo pipefail

: "${PROGRAM:?PROGRAM must name the built program}"
: "${ASSETS:?ASSETS must name the folder of generated assets}"
: "${DISPLAY:?the end-to-end tests need an X display}"

work=$(mktemp -d)
pid=""
wid=""

finish() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/stdout "$work"/stderr; do
        [ -f "$f" ] && { echo "--- $(basename "$f")" >&2; head -n 40 "$f" >&2; }
    done
    exit 1
}

# copy_assets DIR: a private copy of the generated assets to run in.
copy_assets() {
    mkdir -p "$1"
    cp "$ASSETS"/marble.bmp "$ASSETS"/spark.bmp "$ASSETS"/boden.bmp "$ASSETS"/wand.bmp \
        "$ASSETS"/Explode.wav "$1"/
}

# not_a_file PATH KIND: puts a FIFO, a folder or a device (a link to /dev/zero) at PATH.
not_a_file() {
    rm -f "$1"
    case $2 in
        fifo) mkfifo "$1" ;;
        folder) mkdir "$1" ;;
        device) ln -s /dev/zero "$1" ;;
    esac
}

# start DIR [VAR=value ...] [-- OPTION ...]: starts the program in DIR with the options, output
# in $work/stdout and $work/stderr.
start() {
    local dir=$1 variables=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        variables+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    (cd "$dir" && exec env "${variables[@]}" "$PROGRAM" "$@" >"$work/stdout" 2>"$work/stderr") &
    pid=$!
}

# find_window: waits (up to 20 s) for the program's window and sets wid. freeglut does not
# publish its process id, so the window is found by its titles; the end-to-end tests run one
# at a time.
find_window() {
    local _
    for _ in $(seq 1 200); do
        wid=$(xdotool search --name '^(Spherarium|Fps:[0-9]+\.000000)$' 2>/dev/null | head -n 1 || true)
        if [ -n "$wid" ] && [ "$(xwininfo -id "$wid" 2>/dev/null | awk '/Map State/ {print $3}')" = IsViewable ]; then
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            wait_exit
            fail "the program ended (status $status) before showing its window"
        fi
        sleep 0.1
    done
    fail "no window appeared"
}

title() { xdotool getwindowname "$wid"; }

# start_frozen: starts the program in a copy of the assets and stops its scene. Six steps of
# -0.1 leave a time step of about 3e-17, so nothing moves; the follow camera does not turn the
# scene; the last bursts fade a frame at a time, and the scene counts as stopped once two
# captures half a second apart are the same (30 s at most).
start_frozen() {
    copy_assets "$work/run"
    start "$work/run"
    find_window
    sleep 0.5
    key F2 F2 F2 F2 F2 F2 F3
    shot "$work/still.0.ppm"
    for _ in $(seq 1 60); do
        sleep 0.5
        shot "$work/still.1.ppm"
        [ "$(difference "$work/still.0.ppm" "$work/still.1.ppm")" = 0 ] && return 0
        mv "$work/still.1.ppm" "$work/still.0.ppm"
    done
    fail "the scene did not stand still"
}

# wait_title REGEX SECONDS: waits until the title matches.
wait_title() {
    local _
    for _ in $(seq 1 $(($2 * 10))); do
        title | grep -Eq "$1" && return 0
        sleep 0.1
    done
    fail "title '$(title)' did not match '$1' within $2 s"
}

# key NAME...: sends keys to the window, which gets the input focus first.
key() {
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    xdotool key --delay 30 "$@"
}

running() { kill -0 "$pid" 2>/dev/null; }

# wait_exit: waits (up to 10 s) for the program to end and sets status ("running" if it has
# not ended). Not for a command substitution: only this shell can wait for its child.
wait_exit() { wait_exit_within 10; }

# wait_exit_within SECONDS: wait_exit, for up to SECONDS.
wait_exit_within() {
    local _
    status=running
    for _ in $(seq 1 $(($1 * 10))); do
        if ! running; then
            status=0
            wait "$pid" || status=$?
            pid=""
            return 0
        fi
        sleep 0.1
    done
}

# quit: presses Escape, waits (up to 10 s) for the program to end with status 0 and sets
# quit_ms to the milliseconds from the key to the end, in steps of 10 ms.
quit() {
    local start
    start=$(date +%s%N)
    key Escape
    for _ in $(seq 1 1000); do
        running || break
        sleep 0.01
    done
    quit_ms=$((($(date +%s%N) - start) / 1000000))
    wait_exit
    [ "$status" = 0 ] || fail "Escape ended the program with status $status after $quit_ms ms"
}

# audible FILE: how many bytes of the disk audio driver's output are not silence.
audible() { if [ -f "$1" ]; then tr -d '\000' <"$1" | wc -c; else echo 0; fi; }

# noise_wav FILE RATE FRAMES: a WAV of 16-bit mono noise that declares RATE frames a second.
noise_wav() {
    local bytes=$(($3 * 2))
    {
        printf RIFF
        le32 $((36 + bytes))
        printf 'WAVEfmt '
        le32 16
        le16 1
        le16 1
        le32 "$2"
        le32 $(($2 * 2 % 4294967296))
        le16 2
        le16 16
        printf data
        le32 "$bytes"
        head -c "$bytes" /dev/urandom
    } >"$1"
}
le16() { printf '%b' "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# wait_heard FILE SECONDS: waits until more than 1000 bytes of FILE are not silence.
wait_heard() {
    local _
    for _ in $(seq 1 $(($2 * 10))); do
        [ "$(audible "$1")" -gt 1000 ] && return 0
        running || fail "the program ended"
        sleep 0.1
    done
    fail "nothing was heard within $2 s (title $(title))"
}

# shot FILE: the window's pixels as a PPM. The GL window itself captures black, so the screen
# is captured and cropped to the window.
shot() {
    local geometry x y w h
    geometry=$(xwininfo -id "$wid")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    w=$(awk '/Width:/ {print $2}' <<<"$geometry")
    h=$(awk '/Height:/ {print $2}' <<<"$geometry")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1"
}

# expect_view CHANGE WHAT KEY...: presses the keys, captures the window into $work/view.N.ppm,
# and checks that it differs from the previous capture (CHANGE "changed") or not ("same"). The
# program draws a key's frame when it gets to it: a change is waited for (10 s at most), and
# keys that should change nothing are followed by Left, whose turn must then show just as it
# does from the previous capture, so the capture counts only once the keys have been taken.
views=0
expect_view() {
    local change=$1 what=$2 before=$work/view.$views.ppm now d
    shift 2
    views=$((views + 1))
    now=$work/view.$views.ppm
    if [ "$views" = 1 ] || [ $# -eq 0 ]; then
        sleep 0.3
        shot "$now"
    elif [ "$change" = changed ]; then
        key "$@"
        wait_view "$before" "$now" '>' 0.01
    else
        key Left
        wait_view "$before" "$work/turned.ppm" '>' 0.01
        key Right
        wait_view "$before" "$now" '<' 0.002
        key "$@" Left
        wait_view "$work/turned.ppm" "$now" '<' 0.002 ||
            fail "$what: the view changed ($(difference "$work/turned.ppm" "$now") after Left)"
        key Right
        wait_view "$before" "$now" '<' 0.002
    fi
    [ "$views" -gt 1 ] || return 0
    d=$(difference "$before" "$now")
    echo "$what: difference $d"
    case "$change" in
        changed) awk -v d="$d" 'BEGIN { exit !(d > 0.01) }' || fail "$what: the view did not change ($d)" ;;
        same) awk -v d="$d" 'BEGIN { exit !(d < 0.002) }' || fail "$what: the view changed ($d)" ;;
    esac
}

# wait_view REFERENCE FILE OP LIMIT: captures the window into FILE until its mean difference from
# REFERENCE is OP ('<' or '>') LIMIT, for 10 s at most; false if it never is.
wait_view() {
    for _ in $(seq 1 50); do
        shot "$2"
        awk -v d="$(difference "$1" "$2")" -v op="$3" -v limit="$4" \
            'BEGIN { exit !(op == "<" ? d < limit : d > limit) }' && return 0
        sleep 0.2
    done
    return 1
}

# close_to A B TOLERANCE: whether the whole numbers A and B differ by TOLERANCE or less.
close_to() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }

# mean FILE: mean brightness of an image, 0 to 1.
mean() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# difference A B: mean absolute difference of two images, 0 to 1.
difference() { { compare -metric MAE "$1" "$2" null: 2>&1 || true; } | sed -E 's/.*\((.*)\).*/\1/'; }

# red_box FILE: "width height centre-x centre-y" of the largest patch of the balls' pure red
# (the lit red of a ball has no green or blue; the bricks' red has both).
red_box() {
    convert "$1" -fx 'r > 0.3 && g < 0.1 && b < 0.1 ? 1 : 0' -colorspace Gray -threshold 50% \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk '$NF ~ /gray\(255\)|white/ && $4 > best { best = $4; box = $2 }
             END { split(box, p, /[x+]/); printf "%d %d %d %d\n", p[1], p[2], p[3] + p[1] / 2, p[4] + p[2] / 2 }'
}
