#!/usr/bin/env bash
# A FIFO, a folder or a device in place of Explode.wav: the program never waits on it. The
# window runs on through the contacts, standard error has one line, and Escape ends it at once.
. "$(dirname "$0")/lib.sh"

for kind in fifo folder device; do
    copy_assets "$work/$kind"
    not_a_file "$work/$kind/Explode.wav" "$kind"
    start "$work/$kind" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$kind.raw"
    find_window
    # Contacts come a few seconds in; the title must still be changing well after them.
    sleep 8
    before=$(title)
    sleep 2.5
    [ "$(title)" != "$before" ] || fail "$kind: the title stopped at '$before'"
    quit
    [ "$(cat "$work/stderr")" = "Spherarium: sound is off: Explode.wav is not a regular file" ] ||
        fail "$kind: standard error is not the one line"
    echo "$kind in place of Explode.wav: running, one line; Escape took $quit_ms ms"
done
