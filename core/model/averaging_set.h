// The averaging set's state: per-point sums of patch means over the "+" presses, the averaged
// chroma of each point, and the pictures of both windows taken with the last press. Its
// operations are in core/sampling/averaging_set.h.
#pragma once

#include <cstdint>

#include "core/model/measuring_state.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

struct AveragingSet {
    // Presses of "+" in multi-patch mode since the set was last cleared.
    std::int32_t additions = 0;
    // A press waits for the statistics of the next pass.
    bool addPending = false;
    // Sums per point number (entry 0, the pointer patch, is never added to).
    PatchArray sumRed{}, sumGreen{}, sumBlue{}, sumLuma{};
    PatchArray sumCb{}, sumCr{};
    // Chroma, relative chroma and hue of each point's averaged chroma pair in the active model.
    PatchArray averageChroma{}, averageSaturation{}, averageHue{};

    // Plain pictures of the two windows taken at each "+" press.
    BgraBitmap mainSnapshot;
    BgraBitmap overlaySnapshot;
    // The pass of a "+" press runs for the snapshots: views leave out what follows the pointer.
    bool takingSnapshot = false;
    // "X" is held: both windows show their snapshots and no pass runs.
    bool showingSnapshot = false;
};

}  // namespace hueloupe
