#!/usr/bin/env bash
# With SDL's disk audio driver: the first contacts between balls (a few seconds in) are heard in
# the captured output; with F4 pressed at start they are not.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"
start "$work/run" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/on.raw"
find_window
wait_heard "$work/on.raw" 30
heard=$(audible "$work/on.raw")
rate=$(title)
quit
grep -q . "$work/stderr" && fail "the player wrote to standard error"
echo "sound on: $heard audible bytes ($rate); Escape took $quit_ms ms"

# The first contact comes several hundred steps in; F4 goes in well before it.
start "$work/run" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/off.raw"
find_window
key F4
wait_title '^Fps:[0-9]+\.000000$' 4
sleep 8
rate=$(title)
quit
[ "$(audible "$work/off.raw")" = 0 ] || fail "contacts were heard with the sound off"
echo "sound off: silent ($rate)"
