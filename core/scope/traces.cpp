// STUB
#include "core/scope/traces.h"

#include "core/loupe.h"

namespace hueloupe {
void DrawVScope1(Loupe&, double, double, int) {}
void DrawVScope2(Loupe&, double, double, double, double, double, double) {}
void DrawVScope3(Loupe&, double, double) {}
void DrawVScope4(Loupe&, TColorSpace) {}
}  // namespace hueloupe
