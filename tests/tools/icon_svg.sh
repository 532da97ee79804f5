#!/usr/bin/env bash
# The scalable icon, drawn by an SVG renderer, shows the same ball as the PNG icon.
set -euo pipefail
: "${ICON_DIR:?ICON_DIR must name the folder of the generated icon}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rsvg-convert -w 256 -h 256 "$ICON_DIR/spherarium.svg" -o "$work/svg.png"
# Mean absolute difference over all four channels, 0 to 1.
d=$({ compare -metric MAE "$ICON_DIR/spherarium.png" "$work/svg.png" null: 2>&1 || true; } |
    sed -E 's/.*\((.*)\).*/\1/')
echo "scalable icon against the PNG: difference $d"
awk -v d="$d" 'BEGIN { exit !(d >= 0 && d < 0.04) }' || { echo "FAIL: they differ ($d)" >&2; exit 1; }
for corner in 0,0 255,0 0,255 255,255; do
    alpha=$(convert "$work/svg.png" -format "%[fx:int(255 * p{$corner}.a)]" info:)
    [ "$alpha" = 0 ] || { echo "FAIL: corner $corner has alpha $alpha" >&2; exit 1; }
done
