#!/usr/bin/env bash
# --frames runs started and treated as a hostile user would: with standard descriptors closed,
# with a -geometry of a place and no size, or of a size larger than the driver can draw, with
# the window off the screen or unmapped, closed, destroyed or its X connection killed. Each run
# ends by itself with a defined status and says what happened in one line.
: "${CLOSE_WINDOW:?CLOSE_WINDOW must name the tool that closes a window}"
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"

# The X connection must not take a free standard descriptor: the image lines would go into the
# X socket and the run would never end.
for closed in "<&-" ">&-" "2>&-" "<&- >&- 2>&-"; do
    (
        cd "$work/run"
        case "$closed" in
            "<&-") exec env SDL_AUDIODRIVER=dummy "$PROGRAM" --frames=5 <&- >"$work/stdout" 2>"$work/stderr" ;;
            ">&-") exec env SDL_AUDIODRIVER=dummy "$PROGRAM" --frames=5 >&- 2>"$work/stderr" ;;
            "2>&-") exec env SDL_AUDIODRIVER=dummy "$PROGRAM" --frames=5 >"$work/stdout" 2>&- ;;
            *) exec env SDL_AUDIODRIVER=dummy "$PROGRAM" --frames=5 <&- >&- 2>&- ;;
        esac
    ) &
    pid=$!
    wait_exit
    [ "$status" = 0 ] || fail "started with $closed: status $status"
    echo "started with $closed: status 0"
done
tail -n 1 "$work/stdout" | grep -q '^frames=5 steps=' || fail "the report line: '$(tail -n 1 "$work/stdout")'"

# A place without a size keeps the window's own size, wherever it is measured from.
for geometry in +10+10 -0-0 +10+10 +10+10; do
    shot="$work/geometry-$RANDOM.png"
    start "$work/run" SDL_AUDIODRIVER=dummy -- -geometry "$geometry" --frames=3 --screenshot="$shot"
    wait_exit
    [ "$status" = 0 ] || fail "-geometry $geometry: status $status"
    size=$(identify -format '%wx%h' "$shot")
    [ "$size" = 640x480 ] || fail "-geometry $geometry: a frame of $size"
    echo "-geometry $geometry: status 0, $size"
done

# Drawn frames do not depend on the window being seen: a frame run draws one frame a step.
start "$work/run" SDL_AUDIODRIVER=dummy -- -geometry 640x480+5000+5000 --frames=3
wait_exit
[ "$status" = 0 ] || fail "off the screen: status $status"
report=$(tail -n 1 "$work/stdout")
grep -q '^frames=3 steps=3 ' <<<"$report" || fail "off the screen: '$report'"
echo "off the screen: $report"
start "$work/run" SDL_AUDIODRIVER=dummy -- --frames=500
find_window
xdotool windowunmap --sync "$wid"
wait_exit_within 60
[ "$status" = 0 ] || fail "unmapped: status $status"
report=$(tail -n 1 "$work/stdout")
grep -q "^frames=500 steps=500 " <<<"$report" || fail "unmapped: '$report'"
echo "unmapped: $report"

# Larger than the driver can draw (its largest viewport, or a gigabyte of frame buffer): kept
# within that, said once, and drawn.
limit_line="^spherarium: the window is kept to [0-9]+x[0-9]+, the most this driver can draw"
start "$work/run" SDL_AUDIODRIVER=dummy -- -geometry 32767x32767 --frames=1
wait_exit_within 60
[ "$status" = 0 ] || fail "32767x32767: status $status"
{ [ "$(wc -l <"$work/stderr")" = 1 ] && grep -Eq "$limit_line \(32767x32767 asked for\)$" "$work/stderr"; } ||
    fail "32767x32767: standard error '$(cat "$work/stderr")'"
echo "32767x32767: $(cat "$work/stderr")"
start "$work/run" SDL_AUDIODRIVER=dummy
find_window
xdotool windowsize "$wid" 32767 32767
for _ in $(seq 1 100); do
    grep -q . "$work/stderr" && break
    running || break
    sleep 0.1
done
read -r limited _ < <(sed -En 's/.* kept to ([0-9]+x[0-9]+),.*/\1 x/p' "$work/stderr")
for _ in $(seq 1 100); do
    size=$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$size" = "$limited" ] && break
    running || break
    sleep 0.1
done
running || { wait_exit; fail "resized to 32767x32767: the program ended with status $status"; }
[ "$size" = "$limited" ] || fail "resized to 32767x32767: the window is $size, not '$limited'"
quit
{ grep -Eq "$limit_line \(32767x32767 asked for\)$" "$work/stderr" && [ "$(wc -l <"$work/stderr")" = 1 ]; } ||
    fail "resized to 32767x32767: standard error '$(cat "$work/stderr")'"
echo "resized to 32767x32767: $size, running, Escape took $quit_ms ms"

# A window closed, destroyed or cut off during a frame run: status 1, and how far it got.
for end in close destroy kill; do
    start "$work/run" SDL_AUDIODRIVER=dummy -- --frames=100000000
    find_window
    case $end in
        close) "$CLOSE_WINDOW" "$wid" ;;
        destroy) xdotool windowclose "$wid" ;;
        kill) xdotool windowkill "$wid" ;;
    esac
    wait_exit
    [ "$status" = 1 ] || fail "$end: status $status"
    case $end in
        close) line="the window was closed" ;;
        destroy) line="the window was lost \(.+\)" ;;
        kill) line="the connection to the X server was lost" ;;
    esac
    { [ "$(wc -l <"$work/stderr")" = 1 ] &&
        grep -Eq "^spherarium: $line after [0-9]+ of 100000000 frames$" "$work/stderr"; } ||
        fail "$end: standard error '$(cat "$work/stderr")'"
    echo "$end: $(cat "$work/stderr")"
done

echo "frame_runs: ok"
