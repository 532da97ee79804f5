#!/usr/bin/env bash
# Explode.wav files that take long to load, read and decoded off the main thread: a 60 MB WAV
# (11 minutes at 44.1 kHz) and a file declaring 1 Hz that takes over a second to convert. Escape
# during the load ends the program within a second; the 60 MB sound is heard once loaded.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/large"
noise_wav "$work/large/Explode.wav" 44100 30000000
start "$work/large" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/large.raw"
find_window
quit
[ "$quit_ms" -lt 1000 ] || fail "60 MB: Escape as the window appeared took $quit_ms ms"
echo "60 MB: Escape as the window appeared took $quit_ms ms"

start "$work/large" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/large-heard.raw"
find_window
wait_heard "$work/large-heard.raw" 30
title | grep -Eq '^Fps:[0-9]+\.000000$' || fail "60 MB: title is '$(title)'"
quit
[ "$quit_ms" -lt 1000 ] || fail "60 MB: Escape while it played took $quit_ms ms"
grep -q . "$work/stderr" && fail "60 MB: the player wrote to standard error"
echo "60 MB: heard; Escape while it played took $quit_ms ms"

copy_assets "$work/slow"
noise_wav "$work/slow/Explode.wav" 1 700
start "$work/slow" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/slow.raw"
find_window
quit
[ "$quit_ms" -lt 1000 ] || fail "1 Hz: Escape during the conversion took $quit_ms ms"
echo "1 Hz, 700 frames: Escape as the window appeared took $quit_ms ms"
