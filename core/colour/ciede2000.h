// The CIEDE2000 colour difference of two L*a*b* colours, with the parametric factors
// kL = kC = kH = 1: G. Sharma, W. Wu, E. N. Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations", Color Research
// and Application 30 (2005) 21-30. The equation numbers below are that paper's.
#pragma once

#include "core/colour/lab.h"

namespace hueloupe {

// Delta E 00 between the two colours; symmetric, 0 for equal colours.
double ciede2000(const Lab& first, const Lab& second);

}  // namespace hueloupe
