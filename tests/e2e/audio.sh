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

# Started without a session bus, the sound's start-up starts none: D-Bus would fork its helper
# (taken from the PATH when it is not installed where D-Bus looks first), whose bus daemon
# outlives the program. A stand-in helper on the PATH tells whether it was called.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$*" >>"%s"\nexit 1\n' "$work/helper-called" >"$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"
start "$work/run" -u DBUS_SESSION_BUS_ADDRESS PATH="$work/bin:$PATH" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/bus.raw" -- --frames=30
wait_exit
[ "$status" = 0 ] || fail "without a session bus: status $status"
[ ! -e "$work/helper-called" ] || fail "the D-Bus helper was started: $(cat "$work/helper-called")"
if [ -x /usr/bin/dbus-launch ]; then
    echo "without a session bus: not checked here, D-Bus would run /usr/bin/dbus-launch"
else
    echo "without a session bus: no D-Bus helper started"
fi
