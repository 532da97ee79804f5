#!/usr/bin/env bash
# cmake --install puts the program, its assets, a launcher, a man page, a desktop entry, the
# AppStream metainfo and the icons under a prefix; the launcher starts the program in its data
# folder from anywhere.
. "$(dirname "$0")/lib.sh"
: "${BUILD_DIR:?BUILD_DIR must name the build tree}"

prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
for f in bin/spherarium share/applications/spherarium.desktop share/spherarium/marble.bmp \
    share/spherarium/spark.bmp share/spherarium/boden.bmp share/spherarium/wand.bmp \
    share/spherarium/Explode.wav share/man/man6/spherarium.6 \
    share/metainfo/org.spherarium.Spherarium.metainfo.xml \
    share/icons/hicolor/256x256/apps/spherarium.png share/icons/hicolor/scalable/apps/spherarium.svg; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -q '^Exec=spherarium$' "$prefix/share/applications/spherarium.desktop" || fail "desktop entry"
# The man page names the folders of this prefix, not the one the build was configured with.
grep -qF "$prefix/share/spherarium" "$prefix/share/man/man6/spherarium.6" || fail "man page's data folder"

PROGRAM="$prefix/bin/spherarium" ASSETS="$prefix/share/spherarium" \
    bash "$(dirname "$0")/run_installed.sh" || fail "the installed launcher"
# A relative screenshot name lands in the folder the launcher was started from, not in its data
# folder; a name with a space survives the launcher.
mkdir -p "$work/caller"
(cd "$work/caller" && SDL_AUDIODRIVER=dummy "$prefix/bin/spherarium" --frames=3 \
    "--screenshot=last frame.png" >"$work/stdout" 2>"$work/stderr") ||
    fail "the launcher's --frames run ended with $?"
[ -s "$work/caller/last frame.png" ] || fail "the relative screenshot is not in the caller's folder"
[ ! -e "$prefix/share/spherarium/last frame.png" ] || fail "the screenshot went to the data folder"
# So do scene files, read and written.
(cd "$work/caller" && env -u DISPLAY "$prefix/bin/spherarium" --simulate=5 \
    "--save-scene=first scene.txt" >/dev/null && env -u DISPLAY "$prefix/bin/spherarium" \
    "--scene=first scene.txt" --simulate=5 --save-scene=second=scene.txt >/dev/null) ||
    fail "the launcher's --simulate runs ended with $?"
{ [ -s "$work/caller/first scene.txt" ] && [ -s "$work/caller/second=scene.txt" ]; } ||
    fail "the scene files are not in the caller's folder"
echo "install: ok"
