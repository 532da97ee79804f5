#!/usr/bin/env bash
# --frames runs started and treated as a hostile user would: with standard descriptors closed,
# and each such run ends by itself with a defined status.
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

echo "frame_runs: ok"
