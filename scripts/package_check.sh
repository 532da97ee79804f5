#!/usr/bin/env bash
# Builds the Debian package from a scratch copy of this tree and checks it as a user would meet
# it: lintian, the desktop entry and AppStream validators, then `dpkg -i`, the installed program
# run from another folder under Xvfb, `dpkg --purge`, and nothing of the package left behind.
# Installs and removes the package system-wide: needs root (or sudo). Refuses to run when
# spherarium is installed already, so that it never removes a user's own installation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" run test package

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# A purged package leaves a "not-installed" record behind; anything else is an installation.
state=$(dpkg-query -W -f='${db:Status-Status}' spherarium 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != not-installed ]; then
    echo "package_check: spherarium is installed already; remove it first" >&2
    exit 1
fi

scratch=$(mktemp -d)
installed=no
. "$root/scripts/xvfb.sh"
cleanup() {
    if [ "$installed" = yes ]; then
        "${sudo_cmd[@]}" dpkg --purge spherarium >/dev/null 2>&1 || true
    fi
    stop_xvfb
    rm -rf "$scratch"
}
trap cleanup EXIT

# dpkg does not wait for a lock that apt or another dpkg holds; try again for up to 10 minutes.
dpkg_retrying() {
    local _
    for _ in $(seq 1 120); do
        if "${sudo_cmd[@]}" dpkg "$@" 2>"$scratch/dpkg.err"; then
            cat "$scratch/dpkg.err" >&2
            return 0
        fi
        if ! grep -qi 'lock' "$scratch/dpkg.err"; then
            cat "$scratch/dpkg.err" >&2
            return 1
        fi
        sleep 5
    done
    cat "$scratch/dpkg.err" >&2
    return 1
}

echo "== Building the package"
# dpkg-buildpackage writes its results next to the source folder: the scratch folder.
mkdir "$scratch/spherarium"
# The tree as it is, without build folders or anything else git ignores.
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$scratch/spherarium"
(cd "$scratch/spherarium" &&
    DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc >"$scratch/build.log" 2>&1) || {
    tail -n 60 "$scratch/build.log" >&2
    echo "package_check: the package did not build" >&2
    exit 1
}
deb=$(ls "$scratch"/spherarium_*.deb)
changes=$(ls "$scratch"/spherarium_*.changes)
echo "built $(basename "$deb")"
dpkg-deb --contents "$deb" | awk '{ print $NF }'

echo "== lintian"
# Every tag it has, shown; errors and warnings fail the check.
lintian --display-info --pedantic --display-experimental --fail-on error,warning "$changes" |
    tee "$scratch/lintian.txt"
tags() { grep -c "^$1:" "$scratch/lintian.txt" || true; }
echo "lintian: $(tags E) errors, $(tags W) warnings, $(tags I) info, $(tags P) pedantic," \
    "$(tags X) experimental"

echo "== desktop entry and AppStream metainfo"
dpkg-deb -x "$deb" "$scratch/contents"
# It fails only on errors; its warnings are faults of the entry too, and its hints are shown.
desktop-file-validate "$scratch/contents/usr/share/applications/spherarium.desktop" |
    tee "$scratch/desktop.txt"
if grep -Eq ': (error|warning): ' "$scratch/desktop.txt"; then
    exit 1
fi
echo "desktop-file-validate: ok"
appstreamcli validate --no-net "$scratch/contents/usr/share/metainfo/org.spherarium.Spherarium.metainfo.xml"

echo "== dpkg -i"
# Purged on the way out even when the installation fails half way.
installed=yes
dpkg_retrying -i "$deb"
dpkg-query -L spherarium | sort >"$scratch/installed.txt"

echo "== the installed program, started from another folder"
if [ -z "${DISPLAY:-}" ]; then
    start_xvfb
fi
(cd "$scratch" && PROGRAM=/usr/games/spherarium ASSETS=/usr/share/games/spherarium \
    bash "$root/tests/e2e/run_installed.sh")

echo "== dpkg --purge"
dpkg_retrying --purge spherarium
installed=no
# Whatever the package listed is gone, but for folders that other packages or other files
# still need.
left=()
while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        if dpkg-query -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ]; then
            continue
        fi
    fi
    left+=("$path")
done <"$scratch/installed.txt"
if [ ${#left[@]} -gt 0 ]; then
    printf 'left behind: %s\n' "${left[@]}" >&2
    exit 1
fi
echo "package_check: ok ($(wc -l <"$scratch/installed.txt") paths installed, none left behind)"
