// STUB
#include "core/sampling/sample_bars.h"

#include "core/loupe.h"

namespace hueloupe {
void drawSampleBarFrame(Loupe&) {}
}  // namespace hueloupe
