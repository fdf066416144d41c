// STUB: to be replaced by the patch sampling implementation.
#include "core/sampling/patch_sampling.h"

#include "core/loupe.h"

namespace hueloupe {
void clearPatchStatistics(Loupe&) {}
void runPatchLoop(Loupe&) {}
void sampleSelectedPatchAgain(Loupe&) {}
}  // namespace hueloupe
