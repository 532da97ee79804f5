#!/usr/bin/env bash
# Explode.wav declaring rates far from the device's. The device keeps its own pace (44.1 kHz,
# stereo, 16-bit: 176,400 bytes a second through the disk driver), the sound is heard wherever
# SDL can convert it, and Escape ends the program within a second, also while it plays.
. "$(dirname "$0")/lib.sh"

device_pace=176400

# measure_pace FILE SECONDS: sets pace to the bytes a second the disk driver wrote meanwhile.
measure_pace() {
    local before after start end
    before=$(stat -c %s "$1")
    start=$(date +%s%N)
    sleep "$2"
    after=$(stat -c %s "$1")
    end=$(date +%s%N)
    pace=$(((after - before) * 1000000000 / (end - start)))
}

# rate (Hz) and frames: 4 s at 1 Hz, 10 s at 100 Hz, 0.1 s at 4 MHz; beyond about 4.19 MHz
# SDL converts nothing, so 2^31 - 1 Hz is refused with the one line and the program goes on.
for c in "1 4" "100 1000" "4000000 400000" "2147483647 400000"; do
    read -r rate frames <<<"$c"
    copy_assets "$work/$rate"
    noise_wav "$work/$rate/Explode.wav" "$rate" "$frames"
    start "$work/$rate" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$rate.raw"
    find_window
    if [ "$rate" = 2147483647 ]; then
        sleep 4
        { grep -Eq '^Spherarium: sound is off: cannot play Explode.wav: .+$' "$work/stderr" &&
            [ "$(wc -l <"$work/stderr")" = 1 ]; } || fail "$rate Hz: not the one line"
        heard=refused
    else
        wait_heard "$work/$rate.raw" 30
        heard=heard
    fi
    measure_pace "$work/$rate.raw" 3
    [ "$pace" -lt $((2 * device_pace)) ] || fail "$rate Hz: the device wrote $pace bytes/s"
    running || fail "$rate Hz: the program ended"
    quit
    [ "$quit_ms" -lt 1000 ] || fail "$rate Hz: Escape took $quit_ms ms"
    echo "$rate Hz: $heard; the device wrote $pace bytes/s; Escape took $quit_ms ms"
done
