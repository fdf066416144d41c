// The readouts as one line of text, for the clipboard: the colour's R G B, its #RRGGBB, the
// values of the colour model with one decimal, and the colour difference when the readouts
// have one, e.g.
//   200 100 50  #C86432  L*53.6 a*36.3 b*45.4 C*58.1 h51.3  ΔE00 3.2
#pragma once

#include "core/colour/colour_model.h"

#include <string>

namespace hueloupe {

struct ReadoutView;

// Empty while the readouts have shown no colour yet. Models: 0 "Y Cb Cr C H" (Y and C in
// percent, as the readouts show them), 1 "L* a* b* C* h", 2 "L* as bs S h".
std::string readoutLine(const ReadoutView& readout, ColourModel model);

}  // namespace hueloupe
