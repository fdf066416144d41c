// STUB
#include "core/colour/color_space.h"

namespace hueloupe {
void TColorSpace::INIT() {}
void TColorSpace::CALCRGBTOYCBCR() {}
void TColorSpace::CALCYCBCRTOYCH() {}
void TColorSpace::CALCRGBTOYCH() {}
void TColorSpace::CALCYCHTOYCBCR() {}
void TColorSpace::CALCRGBTOXYZ() {}
void TColorSpace::CALCXYZTOLAB() {}
void TColorSpace::CALCLABTOLCH() {}
void TColorSpace::CALCLCHANDYCH() {}
void TColorSpace::CALCRGBTOLCH() {}
void TColorSpace::CALCRGBTOLSH() {}
void TColorSpace::CALCLCHTOLAB() {}
void TColorSpace::ROTATIONTRANSCH23(double) {}
}  // namespace hueloupe
