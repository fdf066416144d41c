#!/usr/bin/env bash
# Makes the README's screenshots with the program's own headless snapshot mode, measuring
# docs/chart.png as if it were the screen. Run after a build (./scripts/build.sh); needs no
# X display. Writes docs/screenshots/*.png.
set -euo pipefail
cd "$(dirname "$0")"
app=${HUELOUPE_BINARY:-../build/app/hueloupe}
out=screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

shoot() {  # name, then the options of the run
    local name=$1
    shift
    "$app" --screen-image chart.png --snapshot "$tmp/$name" --passes 3 "$@"
    cp "$tmp/$name/main.png" "$out/$name-main.png"
    cp "$tmp/$name/scope.png" "$out/$name-scope.png"
}

# Multi-patch mode: the two skin patches of the chart, three spots on the face, blue sky and
# the magenta patch; the pointer rests on the face.
shoot multi-patch --multi-patch --pointer 1460,480 \
    --points "125,125;275,125;1460,500;1380,300;1600,700;425,125;725,425"
# Line mode: a line across the face; the plot shows R, G, B along it.
shoot line --pointer 1500,500 --line 1100,480,1820,520
# Line mode with the noise panel: deviations of the same line.
shoot noise --pointer 1500,500 --line 1100,480,1820,520 --noise-panel
rm -f "$out/noise-scope.png"  # the same scope as in line mode
echo "wrote $(ls "$out" | tr '\n' ' ')"
