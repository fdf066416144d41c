#!/usr/bin/env bash
# Renders the icon's PNG sizes for the hicolor theme from the drawing beside this script
# (rsvg-convert, Debian's librsvg2-bin). Run after changing the SVG; the PNGs are kept in the
# repository so that building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
name=io.github.hueloupe.HueLoupe
for size in 48 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$name.svg" -o "${size}x${size}/$name.png"
done
echo "wrote $(ls -d ./*x*/$name.png | tr '\n' ' ')"
