#!/usr/bin/env bash
# An installed launcher, started from a folder of no interest, finds its program and data: the
# window shows frames, the images were read, and Escape ends it with status 0.
# Usage: PROGRAM=LAUNCHER ASSETS=DATA_FOLDER run_installed.sh
. "$(dirname "$0")/lib.sh"

mkdir -p "$work/elsewhere"
start "$work/elsewhere" SDL_AUDIODRIVER=dummy
find_window
wait_title '^Fps:[0-9]+\.000000$' 4
key Escape
wait_exit
[ "$status" = 0 ] || fail "the installed program ended with $status"
grep -q '^Width of marble.bmp: 256$' "$work/stdout" || fail "the installed program did not read its images"
echo "run_installed: ok ($PROGRAM)"
