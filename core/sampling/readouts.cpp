// STUB
#include "core/sampling/readouts.h"

#include "core/loupe.h"

namespace hueloupe {
void DisplayValues(Loupe&, int, int, int) {}
}  // namespace hueloupe
