#!/usr/bin/env bash
# --frames runs started and treated as a hostile user would: with standard descriptors closed,
# with a -geometry of a place and no size; each such run ends by itself with a defined status.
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

echo "frame_runs: ok"
