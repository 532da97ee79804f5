#!/usr/bin/env bash
# The program built with AddressSanitizer and UndefinedBehaviorSanitizer, run as a user would
# run it by hand (its own leak suppressions, no session bus): a few seconds of running, keys,
# the mouse and a resize, then Escape; nothing may be reported, and no process it started may
# be left behind.
. "$(dirname "$0")/lib.sh"

# Every process the program starts inherits this.
mark="SPHERARIUM_SANITIZED_RUN=$$.$RANDOM"
copy_assets "$work/run"
start "$work/run" -u LSAN_OPTIONS -u DBUS_SESSION_BUS_ADDRESS "$mark" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio.raw" HOME="$work"
find_window
wait_title '^Fps:[0-9]+\.000000$' 10
key F1 F1 F2 F3 Left Up Down F3 Right F4 F4 F5 q
xdotool windowsize "$wid" 500 400
sleep 4
key F3 F2 F2 F2 F2 F2 F2 F2
sleep 2
# The overlay, pause, steps, reset, screenshots, full screen and the mouse.
key h p n n F12 r question space F11 F12 F11
xdotool mousemove --sync 100 200 mousedown 1 mousemove --sync 300 200 mouseup 1 click 4 click 5
sleep 2
running || fail "the program ended early"
key Escape
wait_exit
if grep -Eq 'AddressSanitizer|LeakSanitizer|runtime error:' "$work/stderr"; then
    fail "a sanitizer reported"
fi
[ "$status" = 0 ] || fail "ended with status $status"
left=$(grep -lz "^$mark\$" /proc/[0-9]*/environ 2>/dev/null || true)
left=${left//\/proc\//}
[ -z "$left" ] || fail "processes left behind: ${left//\/environ/}"
echo "sanitized run: clean ($(wc -l <"$work/stdout") lines on standard output)"
