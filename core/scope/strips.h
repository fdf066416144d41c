// The hue strips and the zone strip that stand beside the plots as level scales.
#pragma once

namespace hueloupe {

struct Loupe;

// Rebuilds both hue strips in the current colour model and shows them: BMP5 at the size of
// Image5 (hue h on row Trunc(255 - 255 * h / 360)), BMP5A Image5-wide and HGT tall (the same
// scale stretched to HGT rows). Each bitmap goes onto its image at (0, 0): when HGT differs from
// Image5a's height, the bitmap keeps its HGT rows, the rows beyond the image are cut off and the
// image rows beyond HGT keep their previous picture. Places Image5a at left 9 (beside a visible
// zone strip) or 0, top 2.
void ShowHUESpec(Loupe& L, int HGT);
// Rebuilds the zone strip (BMP7, the size of Image7) for a 258-level scale H pixels tall: eleven
// grey bands with a black row between neighbours and five white separators in the lower half.
// Shows it on Image7 and places that at (0, 2).
void ShowZoneSpec(Loupe& L, int H);

}  // namespace hueloupe
