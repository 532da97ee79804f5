#!/usr/bin/env bash
# The command line of the real program: help, version and every mistake answer without an X
# display, with status 2 and one line naming the option; accepted options start the scene; a
# --frames run reports its pace and saves its last frame, never over an existing file.
. "$(dirname "$0")/lib.sh"

copy_assets "$work/run"
export HOME="$work/home"
mkdir -p "$HOME"
touch "$work/taken.png"
hint="Try 'spherarium --help' for more information."
long=$(printf 'a%.0s' $(seq 1 300))

# Without a display: the arguments, the status, the first line of standard output, and standard
# error ("" for none; "-" for any first line).
while IFS='|' read -r arguments expected_status first_out error; do
    [ -n "$arguments" ] || continue
    status=0
    # shellcheck disable=SC2086
    (cd "$work/run" && exec env -u DISPLAY "$PROGRAM" $arguments >"$work/stdout" 2>"$work/stderr") || status=$?
    [ "$status" = "$expected_status" ] || fail "$arguments: status $status, not $expected_status"
    if [ "$first_out" != - ]; then
        [ "$(head -n 1 "$work/stdout")" = "$first_out" ] || fail "$arguments: standard output '$(head -n 1 "$work/stdout")'"
    fi
    if [ -z "$error" ]; then
        [ ! -s "$work/stderr" ] || fail "$arguments: wrote to standard error"
    else
        [ "$(cat "$work/stderr")" = "spherarium: $error
$hint" ] || fail "$arguments: standard error '$(cat "$work/stderr")'"
        [ ! -s "$work/stdout" ] || fail "$arguments: wrote to standard output"
    fi
    echo "$arguments: $status"
done <<CASES
--help|0|Usage: spherarium [OPTION]...|
--version|0|spherarium 1.0|
--balls=3 --help|0|Usage: spherarium [OPTION]...|
--balls=100001|2|-|--balls=100001: expected a whole number from 1 to 100000 (--balls=N)
--balls|2|-|--balls needs a value: a whole number from 1 to 100000 (--balls=N)
--balls=11 --engine=classic|2|-|--engine=classic takes at most 10 balls, not 11 (--engine=exact takes up to 100000)
--time-step=-1|2|-|--time-step=-1: expected a number from 0 to 10 (--time-step=X)
--time-step=fast|2|-|--time-step=fast: expected a number from 0 to 10 (--time-step=X)
--frames=0|2|-|--frames=0: expected a whole number from 1 to 100000000 (--frames=N)
--mute=no|2|-|--mute takes no value (--mute)
--colour=red|2|-|unknown option '--colour=red' (options: --time-step=X --balls=N --seed=S --engine=NAME --scene=FILE --save-scene=FILE --simulate=STEPS --mute --follow --fullscreen --paused --overlay --no-shaders --gles-frame --frames=N --screenshot=FILE --help --version)
scene.txt|2|-|unexpected argument 'scene.txt' (the program takes options only)
--screenshot=$work/new.png|2|-|--screenshot=$work/new.png needs --frames=N: the screenshot is of the last of N frames
--frames=5 --screenshot=$work/taken.png|2|-|--screenshot=$work/taken.png: the file exists and is never overwritten
--frames=5 --screenshot=$work/none/new.png|2|-|--screenshot=$work/none/new.png: there is no folder $work/none
--frames=5 --screenshot=$work/$long.png|2|-|--screenshot=$work/$long.png: the name is longer than the file system allows
-iconic --frames=5|2|-|--frames=5 needs the window shown: it cannot start with -iconic
-geometry 0x0 --frames=5|2|-|-geometry 0x0: expected WIDTHxHEIGHT+X+Y, WIDTHxHEIGHT or +X+Y, with a size from 1x1 to 32767x32767
-geometry +10 --frames=5|2|-|-geometry +10: expected WIDTHxHEIGHT+X+Y, WIDTHxHEIGHT or +X+Y, with a size from 1x1 to 32767x32767
CASES
[ ! -s "$work/taken.png" ] || fail "the existing file was changed"
[ ! -e "$work/new.png" ] || fail "a refused run wrote its screenshot"

# --frames with a display: the image lines, then one report line; the screenshot is the window's
# size, 640 x 480, the screen's in full screen, or what the toolkit's -geometry asks for. A
# paused run makes no step.
while IFS='|' read -r arguments size step; do
    shot="$work/frames-$RANDOM.png"
    # shellcheck disable=SC2086
    start "$work/run" SDL_AUDIODRIVER=dummy -- $arguments --screenshot="$shot"
    wait_exit
    [ "$status" = 0 ] || fail "$arguments: status $status"
    [ "$(wc -l <"$work/stdout")" = 9 ] || fail "$arguments: $(wc -l <"$work/stdout") lines on standard output"
    head -n 1 "$work/stdout" | grep -q '^Width of marble.bmp: 256$' || fail "$arguments: the image lines"
    report=$(tail -n 1 "$work/stdout")
    grep -Eq '^frames=40 steps=[0-9]+ seconds=[0-9]+\.[0-9]{3} fps=[0-9]+\.[0-9] step_us=[0-9]+\.[0-9]{3}$' <<<"$report" ||
        fail "$arguments: report '$report'"
    case "$step" in
        none) grep -q ' steps=0 .*step_us=0\.000$' <<<"$report" || fail "$arguments: a paused run stepped" ;;
        some) grep -q 'step_us=0\.000$' <<<"$report" && fail "$arguments: no step was timed" ;;
    esac
    [ "$(identify -format '%wx%h' "$shot")" = "$size" ] || fail "$arguments: screenshot is $(identify -format '%wx%h' "$shot")"
    echo "$arguments: $report, $size"
done <<RUNS
--frames=40|640x480|some
--frames=40 --balls=3 --time-step=0 --mute --follow --paused --overlay|640x480|none
--frames=40 --fullscreen|1280x1024|some
--frames=40 -geometry 320x200+10+10|320x200|some
RUNS

# A frame run whose screenshot cannot be written after all ends with status 1.
mkdir "$work/gone"
start "$work/run" SDL_AUDIODRIVER=dummy -- --frames=600 --screenshot="$work/gone/shot.png"
find_window
rmdir "$work/gone"
wait_exit
[ "$status" = 1 ] || fail "an unsaved screenshot ended with status $status"
grep -q "^spherarium: cannot save $work/gone/shot.png: No such file or directory$" "$work/stderr" ||
    fail "unsaved screenshot: '$(cat "$work/stderr")'"
echo "options: ok"
