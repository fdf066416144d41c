// Patch sampling and statistics: every measuring point measured as a small square patch.
#pragma once

namespace hueloupe {

struct Loupe;

// Pass step: clear the patch statistics for indexes 0..NUMPOINTS.
void clearPatchStatistics(Loupe& L);
// Pass step: the patch loop over the pointer patch and every placed point.
void runPatchLoop(Loupe& L);
// Pass step: the second sampling of the selected patch into the level strip of the scope.
void sampleSelectedPatchAgain(Loupe& L);

}  // namespace hueloupe
