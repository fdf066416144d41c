// The averaging set: per-point sums of patch means over the "+" presses, and the window
// snapshots taken with each press.
#pragma once

#include "core/model/averaging_set.h"
#include "core/model/input.h"
#include "core/model/measuring_state.h"
#include "core/model/window_model.h"

namespace hueloupe {

// "+": in multi-patch mode count an addition and mark it pending; mark a snapshot pass.
// The ui then runs one pass at once, takes the window snapshots, fills the clipboard and
// calls finishAverageAdd().
void onAverageAdd(AveragingSet& set, bool lineMode);
void finishAverageAdd(AveragingSet& set);
// Makes a pending addition (addPending) in the pass after the press: adds this pass's patch
// means of points 1..pointCount to the sums, and derives chroma, relative chroma and hue of each
// point's averaged chroma pair with the polar step of the colour model (in the saturation model
// both chroma readings are the length of the mean saturation vector).
void addToAveragingSet(AveragingSet& set, const Measurement& measurement, int pointCount,
                       ColourModel colourModel);
// "X" pressed: left button shows the snapshots and stops the tick; right button clears the set.
void onAverageDeletePress(AveragingSet& set, WindowModel& ui, const MouseInput& m);
// "X" released: hide the snapshots and start the tick again.
void onAverageDeleteRelease(AveragingSet& set, WindowModel& ui);
// Clear entries 1..100 (entry 0 untouched) and the count.
void clearAveragingSet(AveragingSet& set);

}  // namespace hueloupe
