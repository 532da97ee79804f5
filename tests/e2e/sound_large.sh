#!/usr/bin/env bash
# Explode.wav files that take long to load, read and decoded off the main thread: a 60 MB WAV
# (11 minutes at 44.1 kHz) and a file declaring 1 Hz that takes over a second to convert. Escape
# during the load ends the program within a second; the 60 MB sound is heard once loaded.
. "$(dirname "$0")/lib.sh"

# quit_while_loading NAME RATE FRAMES: starts the program on such a file and presses Escape as
# soon as the window shows, while the file is still being read or converted.
quit_while_loading() {
    copy_assets "$work/$1"
    noise_wav "$work/$1/Explode.wav" "$2" "$3"
    start "$work/$1" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw"
    find_window
    quit
    [ "$quit_ms" -lt 1000 ] || fail "$1: Escape during the load took $quit_ms ms"
    echo "$1: Escape as the window appeared took $quit_ms ms"
}

quit_while_loading "60 MB" 44100 30000000
quit_while_loading "1 Hz, 700 frames" 1 700

start "$work/60 MB" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/heard.raw"
find_window
wait_heard "$work/heard.raw" 30
title | grep -Eq '^Fps:[0-9]+\.000000$' || fail "60 MB: title is '$(title)'"
quit
[ "$quit_ms" -lt 1000 ] || fail "60 MB: Escape while it played took $quit_ms ms"
grep -q . "$work/stderr" && fail "60 MB: the player wrote to standard error"
echo "60 MB: heard; Escape while it played took $quit_ms ms"
