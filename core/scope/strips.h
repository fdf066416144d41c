// The hue strips and the zone strip that stand beside the plots as level scales.
#pragma once

namespace hueloupe {

struct Loupe;

void ShowHUESpec(Loupe& L, int HGT);
void ShowZoneSpec(Loupe& L, int H);

}  // namespace hueloupe
