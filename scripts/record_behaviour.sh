#!/usr/bin/env bash
# Records what the program shows, so that a change meant to keep behaviour identical can be
# checked pixel for pixel and byte for byte:
#     ./scripts/record_behaviour.sh before     (on the old build)
#     ./scripts/record_behaviour.sh after      (on the new build)
#     diff -r before after                     (must print nothing)
# Writes, under the given folder: a digest of every picture and control after each tick of a
# long seeded run of random use with its measurement log files, and the headless snapshots of
# several scenes of the real program measuring docs/chart.png, in signal and display values.
set -euo pipefail
out=$(realpath -m "$1")
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${HUELOUPE_BUILD_DIR:-$root/build}
rm -rf "$out"
mkdir -p "$out/scenes"
ticks=${HUELOUPE_RECORD_TICKS:-3000}
"$build/tests/hueloupe_record_behaviour" "$out/run" "$ticks"
# Display values: the same use read through a wide-gamut profile and one beyond sRGB's gamut.
profiles=/usr/share/color/icc/colord
for p in AdobeRGB1998 WideGamutRGB; do
    "$build/tests/hueloupe_record_behaviour" "$out/run-$p" "$ticks" 20261214 "$profiles/$p.icc"
done

scene() {  # name, then the options of the run
    local name=$1
    shift
    "$build/app/hueloupe" --screen-image "$root/docs/chart.png" --snapshot "$out/scenes/$name" \
        --passes 3 "$@" >/dev/null
}
scene pointer --pointer 1460,480
scene pointer-dark --pointer 20,20
scene points --multi-patch --pointer 1460,480 \
    --points "125,125;275,125;1460,500;1380,300;1600,700;425,125;725,425"
scene one-point --multi-patch --pointer 300,300 --points "1460,500"
scene line --pointer 1500,500 --line 1100,480,1820,520
scene line-steep --pointer 900,300 --line 200,50,260,1000
scene noise --pointer 1500,500 --line 1100,480,1820,520 --noise-panel
scene noise-long --pointer 10,10 --line 0,0,1919,1079 --noise-panel
for model in ych lch lsh; do
    for p in AdobeRGB1998 WideGamutRGB; do
        scene "display-$p-$model" --values display --display-profile "$profiles/$p.icc" \
            --colour-model "$model" --multi-patch --pointer 1460,480 \
            --points "125,125;275,125;1460,500;1380,300;1600,700;425,125;725,425" \
            --dump-state "$out/scenes/display-$p-$model.json"
        scene "display-line-$p-$model" --values display --display-profile "$profiles/$p.icc" \
            --colour-model "$model" --pointer 1500,500 --line 1100,480,1820,520 --noise-panel \
            --dump-state "$out/scenes/display-line-$p-$model.json"
    done
done
echo "recorded in $out"
