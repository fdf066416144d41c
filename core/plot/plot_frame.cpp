// STUB
#include "core/plot/plot_frame.h"

#include "core/loupe.h"

namespace hueloupe {
void BuildFrame3(Loupe&, int) {}
void DisplaSmallCursorLine(Loupe&, int, int, int, int, int, int, double, double) {}
}  // namespace hueloupe
