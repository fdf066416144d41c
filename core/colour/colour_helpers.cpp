// STUB
#include "core/colour/colour_helpers.h"

namespace hueloupe {
void convertRgb(TColorSpace&, int) {}
double HUE709(int, int, int, int) { return 0; }
int MaxValY(double, double) { return 0; }
double CH2Tr(double, double, double) { return 0; }
double CH3Tr(double, double, double) { return 0; }
}  // namespace hueloupe
