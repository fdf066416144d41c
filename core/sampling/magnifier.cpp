// STUB
#include "core/sampling/magnifier.h"

#include "core/loupe.h"

namespace hueloupe {
void drawMagnifierGrid(Loupe&) {}
void Image12DblClick(Loupe&) {}
void Image12MouseDown(Loupe&, const MouseInput&) {}
}  // namespace hueloupe
