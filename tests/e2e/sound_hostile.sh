#!/usr/bin/env bash
# A FIFO, a folder or a device in place of Explode.wav: the program never waits on it. A run of
# 1500 frames, one step each, goes on through the first contacts between balls (step 778), which
# ask for the sound; standard error has one line, and Escape ends an ordinary run at once.
. "$(dirname "$0")/lib.sh"

line="Spherarium: sound is off: Explode.wav is not a regular file"
for kind in fifo folder device; do
    copy_assets "$work/$kind"
    not_a_file "$work/$kind/Explode.wav" "$kind"
    start "$work/$kind" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$kind.raw" -- --frames=1500
    wait_exit_within 60
    [ "$status" = 0 ] || fail "$kind: the frame run ended with status $status"
    report=$(tail -n 1 "$work/stdout")
    grep -q '^frames=1500 steps=1500 ' <<<"$report" || fail "$kind: the frame run reported '$report'"
    [ "$(cat "$work/stderr")" = "$line" ] || fail "$kind: standard error is not the one line"

    start "$work/$kind" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$kind.raw"
    find_window
    quit
    [ "$(cat "$work/stderr")" = "$line" ] || fail "$kind: standard error is not the one line"
    echo "$kind in place of Explode.wav: $report, one line; Escape took $quit_ms ms"
done
