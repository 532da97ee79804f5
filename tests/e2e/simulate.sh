#!/usr/bin/env bash
# The headless run and scene files without a display: --simulate prints one line and takes no
# window; a saved scene loads back and continues the run it came from; bad files, bad
# combinations and taken targets end with status 2 before anything starts, and never block.
set -euo pipefail
: "${PROGRAM:?PROGRAM must name the built program}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/stdout "$work"/stderr; do
        [ -f "$f" ] && { echo "--- $(basename "$f")" >&2; head -n 20 "$f" >&2; }
    done
    exit 1
}
hint="Try 'spherarium --help' for more information."
report='^steps=[0-9]+ balls=[0-9]+ events=[0-9]+ seconds=[0-9]+\.[0-9]{3} events_per_s=[0-9]+ us_per_step=[0-9]+\.[0-9]{3}$'

# run ARGUMENT...: the program with no display, no audio device and no session bus, stopped
# after 60 s; sets status.
run() {
    status=0
    (cd "$work" && exec timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=none \
        "$PROGRAM" "$@" >"$work/stdout" 2>"$work/stderr") || status=$?
}

# Headless runs: one line of figures, nothing else, status 0.
while IFS='|' read -r arguments balls; do
    # shellcheck disable=SC2086
    run $arguments
    [ "$status" = 0 ] || fail "$arguments: status $status"
    [ ! -s "$work/stderr" ] || fail "$arguments: wrote to standard error"
    [ "$(wc -l <"$work/stdout")" = 1 ] || fail "$arguments: $(wc -l <"$work/stdout") lines"
    grep -Eq "$report" "$work/stdout" || fail "$arguments: '$(cat "$work/stdout")'"
    grep -q " balls=$balls " "$work/stdout" || fail "$arguments: not $balls balls"
    echo "$arguments: $(cat "$work/stdout")"
done <<RUNS
--simulate=300|10
--simulate=0|10
--simulate=50 --balls=3 --time-step=2.5 --mute|3
--simulate=20 --balls=40 --seed=77 --engine=exact|40
RUNS
run --simulate=0
grep -q '^steps=0 balls=10 events=0 .* us_per_step=0\.000$' "$work/stdout" ||
    fail "no steps: '$(cat "$work/stdout")'"

# save FILE ARGUMENT...: a headless run that saves its balls in $work/FILE.
save() {
    local file=$1
    shift
    run "$@" --save-scene="$file"
    [ "$status" = 0 ] || fail "$* --save-scene=$file: status $status"
    [ -s "$work/$file" ] || fail "$*: saved nothing"
}

# The classic engine keeps nothing between calls but the balls: N steps, saved, loaded and M
# more are the N + M steps of one run, bit for bit. The built-in scene's ball 3 is still behind
# the back wall after 100 steps of 0.6 and still loads.
for step in 0.6 1.7; do
    save whole-$step.txt --simulate=400 --time-step=$step
    save part-$step.txt --simulate=100 --time-step=$step
    save rest-$step.txt --scene=part-$step.txt --engine=classic --simulate=300 --time-step=$step
    cmp -s "$work/whole-$step.txt" "$work/rest-$step.txt" ||
        fail "time step $step: 100 + 300 steps differ from 400"
    echo "classic, time step $step: 100 steps, saved, loaded, 300 more = 400 steps"
done
awk 'NR == 6 && $3 < -300 { behind = 1 } END { exit !behind }' "$work/part-0.6.txt" ||
    fail "ball 3 was not behind the back wall after 100 steps"

# The exact engine keeps its predictions between calls, so a reload may round differently:
# a short continuation agrees to 1e-9.
save whole-exact.txt --balls=60 --seed=3 --simulate=110
save part-exact.txt --balls=60 --seed=3 --simulate=100
save rest-exact.txt --scene=part-exact.txt --simulate=10
awk 'FNR == NR { if (!/^#/) for (i = 1; i <= 6; ++i) v[FNR, i] = $i; next }
     !/^#/ { ++n; for (i = 1; i <= 6; ++i) { d = $i - v[FNR, i]; if (d < 0) d = -d; if (d > worst) worst = d } }
     END { printf "%d balls, largest difference %g\n", n, worst; exit !(n == 60 && worst <= 1e-9) }' \
    "$work/whole-exact.txt" "$work/rest-exact.txt" || fail "exact: a reloaded run strayed"

# A saved generated scene loads as it was saved: zero steps save the start.
save start.txt --balls=500 --seed=9 --simulate=0
save again.txt --scene=start.txt --simulate=0
cmp -s "$work/start.txt" "$work/again.txt" || fail "a loaded scene saved at once differs"

# Refusals: status 2, one message, nothing on standard output, no file written.
printf '250 250 250 0 0 0\n250 230 250 0 0 0\n' >"$work/close.txt"
printf '# empty\n' >"$work/empty.txt"
: >"$work/taken.txt"
mkfifo "$work/fifo"
mkdir "$work/folder"
awk 'BEGIN { for (i = 0; i < 11; ++i) printf "%d 250 -250 0 0 0\n", -250 + 50 * i }' >"$work/eleven.txt"
# A file's fault is one line; a mistake on the command line is followed by the hint.
while IFS='|' read -r arguments error hinted; do
    expected="spherarium: $error"
    [ -z "$hinted" ] || expected="$expected
$hint"
    # shellcheck disable=SC2086
    run $arguments
    [ "$status" = 2 ] || fail "$arguments: status $status, not 2"
    [ ! -s "$work/stdout" ] || fail "$arguments: wrote to standard output"
    [ "$(cat "$work/stderr")" = "$expected" ] || fail "$arguments: '$(cat "$work/stderr")'"
    echo "$arguments: refused"
done <<CASES
--scene=close.txt --simulate=1|--scene=close.txt: line 2: the centre lies 20 from the one on line 1: centres must be at least 40 apart
--scene=empty.txt|--scene=empty.txt: no balls: every line is blank or a comment
--scene=fifo --simulate=1|--scene=fifo: not a regular file
--scene=fifo|--scene=fifo: not a regular file
--scene=folder --simulate=1|--scene=folder: not a regular file
--scene=missing.txt --simulate=1|--scene=missing.txt: no such file
--scene=eleven.txt --engine=classic --simulate=1|--engine=classic takes at most 10 balls, not the 11 of --scene=eleven.txt (--engine=exact takes up to 100000)|hint
--scene=eleven.txt --balls=11 --simulate=1|--scene=eleven.txt chooses the balls: it takes no --balls=11|hint
--simulate=1 --save-scene=taken.txt|--save-scene=taken.txt: the file exists and is never overwritten|hint
--simulate=1 --save-scene=none/new.txt|--save-scene=none/new.txt: there is no folder none|hint
--simulate=5 --frames=5|--simulate=5 runs without a window: it takes no --frames=5|hint
--simulate=5 -geometry 10x10+0+0|--simulate=5 runs without a window: it takes no -geometry|hint
--save-scene=new.txt|--save-scene=new.txt needs --frames=N or --simulate=STEPS: the balls are saved at the end of the run|hint
CASES
[ ! -s "$work/taken.txt" ] || fail "the taken file was written"
{ [ ! -e "$work/new.txt" ] && [ ! -e "$work/none" ]; } || fail "a refused run made a file"

# An 11-ball file runs on the exact engine by default.
run --scene=eleven.txt --simulate=3
[ "$status" = 0 ] || fail "eleven balls: status $status"
echo "all headless runs as expected"
