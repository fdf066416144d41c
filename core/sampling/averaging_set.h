// The averaging set: per-point sums of patch means over the "+" presses, and the window
// snapshots taken with each press.
#pragma once

#include "core/model/input.h"

namespace hueloupe {

struct Loupe;

// "+": in multi-patch mode count an addition and mark it pending; mark a snapshot pass.
// The ui then runs one pass at once, takes the window snapshots, fills the clipboard and
// calls finishAverageAdd().
void onAverageAdd(Loupe& L);
void finishAverageAdd(Loupe& L);
// Makes a pending addition (addPending) in the pass after the press: adds this pass's patch
// means and positions of points 1..count to the sums, and derives chroma, relative chroma and hue
// of each point's averaged chroma pair with the polar step of the active model (in the saturation
// model both chroma readings are the length of the mean saturation vector).
void addToAveragingSet(Loupe& L);
// "X" pressed: left button shows the snapshots and stops the tick; right button clears the set.
void onAverageDeletePress(Loupe& L, const MouseInput& m);
// "X" released: hide the snapshots and start the tick again.
void onAverageDeleteRelease(Loupe& L);
// Clear entries 1..100 (entry 0 untouched) and the count.
void clearAveragingSet(Loupe& L);

}  // namespace hueloupe
