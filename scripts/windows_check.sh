#!/usr/bin/env bash
# Compiles the platform layer for 64-bit Windows with mingw-w64 and links a small program with
# it against the system's multimedia library; fails on any warning or error.
# Usage: scripts/windows_check.sh [build-dir]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-windows"}

cmake -S "$root/tests/windows" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/tests/windows/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"

program="$build/play_sound.exe"
imports=$(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ {print $3}' | tr '\n' ' ')
case " ${imports^^}" in
    *" WINMM.DLL "*) echo "windows_check: $program imports $imports" ;;
    *) echo "windows_check: $program does not import WINMM.dll ($imports)" >&2; exit 1 ;;
esac
