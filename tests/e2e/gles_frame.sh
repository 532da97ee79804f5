#!/usr/bin/env bash
# --gles-frame draws the scene with the ES 2.0 calls the web page uses: for the same scene it
# must look like the fixed-function frame (the mean difference stays small, the red ball lands
# on the same pixels), whatever the camera, the ball count or the panel.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"

# frame NAME OPTION...: the last frame of the run as $work/NAME.png; the run must end with 0
# and say nothing on standard error.
frame() {
    local name=$1
    shift
    start "$work/run" SDL_AUDIODRIVER=dummy -- "$@" --mute --screenshot="$work/$name.png"
    wait_exit
    [ "$status" = 0 ] || fail "$name: status $status"
    [ ! -s "$work/stderr" ] || fail "$name: '$(cat "$work/stderr")'"
}

# red_patches FILE: "centre-x centre-y" of each patch of the balls' pure red of 40 pixels or
# more, one a line.
red_patches() {
    convert "$1" -fx 'r > 0.3 && g < 0.1 && b < 0.1 ? 1 : 0' -colorspace Gray -threshold 50% \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk '$NF ~ /gray\(255\)|white/ && $4 >= 40 {
            split($2, p, /[x+]/); printf "%d %d\n", p[3] + p[1] / 2, p[4] + p[2] / 2 }'
}

# name | options | largest mean difference (the panel's live figures differ between runs).
# Not the first frame: the fixed-function pipeline draws that one with blending still on.
cases=(
    "start|--frames=2|0.015"
    "running|--frames=300|0.015"
    "follow|--frames=200 --follow|0.015"
    "panel|--frames=60 --overlay|0.015"
    "many|--frames=3 --paused --balls=1000|0.015"
    "generated|--frames=30 --balls=200 --seed=5|0.015"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name options limit <<<"$entry"
    # shellcheck disable=SC2086 # the options are words
    frame "$name-fixed" $options
    # shellcheck disable=SC2086
    frame "$name-gles" $options --gles-frame
    d=$(difference "$work/$name-fixed.png" "$work/$name-gles.png")
    echo "$name: mean difference $d"
    awk -v d="$d" -v l="$limit" 'BEGIN { exit !(d < l) }' ||
        fail "$name: the ES frame is far from the fixed-function one ($d, at most $limit)"
    lit=$(convert "$work/$name-gles.png" -colorspace Gray -format '%[fx:mean]' info:)
    awk -v m="$lit" 'BEGIN { exit !(m > 0.1) }' || fail "$name: the ES frame is dark ($lit)"
    red_patches "$work/$name-fixed.png" >"$work/$name-fixed.red"
    red_patches "$work/$name-gles.png" >"$work/$name-gles.red"
    awk 'NR == FNR { x[NR] = $1; y[NR] = $2; n = NR; next }
         { for (k = 1; k <= n; ++k) if (($1 - x[k]) ^ 2 + ($2 - y[k]) ^ 2 <= 9) next; bad = 1 }
         END { exit bad }' "$work/$name-gles.red" "$work/$name-fixed.red" ||
        fail "$name: red balls at $(tr '\n' ' ' <"$work/$name-gles.red"), not at" \
            "$(tr '\n' ' ' <"$work/$name-fixed.red")"
done
[ "$(wc -l <"$work/running-fixed.red")" -ge 2 ] || fail "the running scene shows no red balls"

# The panel shows: the frame with it differs from the frame without.
frame plain-gles --frames=60 --gles-frame
d=$(difference "$work/plain-gles.png" "$work/panel-gles.png")
awk -v d="$d" 'BEGIN { exit !(d > 0.02) }' || fail "the ES frame drew no help panel ($d)"
echo "ES frame: ok"
