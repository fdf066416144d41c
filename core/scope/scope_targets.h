// The vectorscope's targets, drawn into the graticule while they are switched on: a box at each
// colour bar of 75 % and of 100 % (red, magenta, blue, cyan, green, yellow), placed where the
// colour model's own conversion of the bar colour puts it, and in the Rec. 709 model the I and
// Q axes of NTSC (123 and 33 degrees from +Cb towards +Cr) through the centre. All in the grey
// of the graticule's target lines.
//
// They are off at start: the 100 % boxes lie on the corners of the gamut outline and cross its
// dots and the target lines, which the graticule draws without them.
#pragma once

#include <array>

#include "core/colour/rgb8.h"
#include "core/scope/scope_view.h"

namespace hueloupe {

struct ScopePixel;

// Bar levels: 75 % of 255 is 191 (8-bit full range), 100 % is 255.
inline constexpr int kBarLevel75 = 191;
inline constexpr int kBarLevel100 = 255;

// The six bar colours at a level, in bar order: red, magenta, blue, cyan, green, yellow.
constexpr std::array<Rgb8, 6> barColours(int level) {
    return {{{level, 0, 0},
             {level, 0, level},
             {0, 0, level},
             {0, level, level},
             {0, level, 0},
             {level, level, 0}}};
}

// Half the side of a target box in pixels: 6 scope units (4 at 100 %) at the graticule's
// scale, at least 2 pixels.
int targetBoxHalfSide(const ScopeView& scope, ScopeAxes axes, int level);

// Draws the targets into scope.graticulePicture (drawGraticule calls it while they are shown).
void drawScopeTargets(ScopeView& scope, ScopeAxes axes);

}  // namespace hueloupe
