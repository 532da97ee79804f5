#!/usr/bin/env bash
# The leak checker in the sanitizer build, with the suppressions the program has built in: the
# libraries' own leaks at exit pass, and a leak of ours inside the toolkit's main loop fails.
set -euo pipefail
: "${PROBE:?PROBE must name the leak probe}"
: "${DISPLAY:?the leak probe needs an X display}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset LSAN_OPTIONS

for mode in clean leak; do
    status=0
    (cd "$work" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
        "$PROBE" "$mode" >"$work/stdout" 2>"$work/stderr") || status=$?
    case $mode in
        clean)
            if [ "$status" != 0 ] || grep -q LeakSanitizer "$work/stderr"; then
                cat "$work/stderr" >&2
                echo "FAIL: the libraries' own leaks were reported (status $status)" >&2
                exit 1
            fi ;;
        leak)
            if [ "$status" = 0 ] || ! grep -q 'loseAnAllocationOfOurOwn' "$work/stderr"; then
                cat "$work/stderr" >&2
                echo "FAIL: our leak was not reported (status $status)" >&2
                exit 1
            fi ;;
    esac
    echo "$mode: status $status, $(grep -c 'leak of' "$work/stderr" || true) leaks reported"
done
