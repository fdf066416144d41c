#!/usr/bin/env bash
# Draws docs/chart.png, the 1920 x 1080 picture the README's screenshots measure: a 24-patch
# colour chart (the usual sRGB values of the classic checker, skin tones in the first row),
# a synthetic face-like skin gradient with film-like grain, a grey ramp and 75 % colour bars.
# Needs ImageMagick. The picture is committed; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")"

patches=(
    "115,82,68" "194,150,130" "98,122,157" "87,108,67" "133,128,177" "103,189,170"
    "214,126,44" "80,91,166" "193,90,99" "94,60,108" "157,188,64" "224,163,46"
    "56,61,150" "70,148,73" "175,54,60" "231,199,31" "187,86,149" "8,133,161"
    "243,243,242" "200,200,200" "160,160,160" "122,122,121" "85,85,85" "52,52,52"
)
draw=()
for i in "${!patches[@]}"; do
    col=$((i % 6))
    row=$((i / 6))
    x=$((60 + col * 150))
    y=$((60 + row * 150))
    draw+=(-fill "rgb(${patches[$i]})" -draw "rectangle $x,$y $((x + 129)),$((y + 129))")
done
bars=("191,191,191" "191,191,0" "0,191,191" "0,191,0" "191,0,191" "191,0,0" "0,0,191")
for i in "${!bars[@]}"; do
    x=$((60 + i * 120))
    draw+=(-fill "rgb(${bars[$i]})" -draw "rectangle $x,700 $((x + 119)),859")
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The skin picture: a soft light falling across a face-sized oval, with grain.
convert -size 760x900 radial-gradient:'rgb(236,192,164)-rgb(122,72,52)' \
    -attenuate 0.35 +noise Gaussian "$tmp/skin.png"
convert -size 760x900 xc:black -fill white -draw "ellipse 380,450 300,400 0,360" \
    -blur 0x12 "$tmp/mask.png"
convert -size 760x900 gradient:'rgb(58,52,48)-rgb(24,22,22)' \
    "$tmp/skin.png" "$tmp/mask.png" -composite "$tmp/portrait.png"
# Black on the left, white on the right.
convert -size 60x1800 gradient:black-white -rotate -90 "$tmp/ramp.png"

convert -size 1920x1080 xc:'rgb(32,32,32)' "${draw[@]}" \
    "$tmp/portrait.png" -geometry +1080+40 -composite \
    "$tmp/ramp.png" -geometry +60+980 -composite \
    -depth 8 -strip chart.png
echo "wrote $(pwd)/chart.png"
