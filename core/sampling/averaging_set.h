// The averaging set: per-point sums of patch means over the "+" presses.
#pragma once

namespace hueloupe {

struct Loupe;

// Pass step: perform a pending addition (BOOLAVERAGEADD).
void addToAveragingSet(Loupe& L);
// Right button on "X": clear entries 1..100 (entry 0 untouched).
void clearAveragingSet(Loupe& L);

}  // namespace hueloupe
