// Small colour helpers used for plotting: model dispatch, the hue scale of the strips and the
// chroma rotation of the vectorscope.
#pragma once

#include "core/colour/color_space.h"
#include "core/colour/colour_model.h"

namespace hueloupe {

// Runs the model's conversion on the record's R, G, B: rgbToYch, rgbToLch or rgbToLsh.
void convertRgb(ColourReading& cs, ColourModel model);

// Hue of an 8-bit colour in the given model, mapped to 255 - 255 * hue / 360
// (unrounded, unclipped; the undefined hue -1 gives a little above 255).
double hueStripScale(ColourModel model, int r, int g, int b);

// The chroma point (cb, cr) turned clockwise by rotationDegrees degrees: first and second
// coordinate.
double rotatedChromaX(double rotationDegrees, double chromaX, double chromaY);
double rotatedChromaY(double rotationDegrees, double chromaX, double chromaY);

}  // namespace hueloupe
