#!/usr/bin/env bash
# A FIFO, a folder or a device in place of Explode.wav: the program never waits on it. The
# scene runs on through the contacts, standard error has one line, and Escape ends it at once.
. "$(dirname "$0")/lib.sh"

for kind in fifo folder device; do
    copy_assets "$work/$kind"
    not_a_file "$work/$kind/Explode.wav" "$kind"
    start "$work/$kind" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$kind.raw"
    find_window
    # Contacts come a few seconds in; well after them the scene must still be turning.
    sleep 8
    shot "$work/$kind.1.ppm"
    sleep 1
    shot "$work/$kind.2.ppm"
    d=$(difference "$work/$kind.1.ppm" "$work/$kind.2.ppm")
    awk -v d="$d" 'BEGIN { exit !(d > 0.01) }' || fail "$kind: the scene stopped ($d)"
    quit
    [ "$(cat "$work/stderr")" = "Spherarium: sound is off: Explode.wav is not a regular file" ] ||
        fail "$kind: standard error is not the one line"
    echo "$kind in place of Explode.wav: running, one line; Escape took $quit_ms ms"
done
