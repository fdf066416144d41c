// The value readout panel. Label2's names carry their own spacing: a non-negative chroma figure
// gets one blank after its name so that it starts where a negative figure has its minus sign.
#include "core/sampling/readouts.h"

#include <cmath>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"
#include "core/text/number_text.h"

namespace hueloupe {

std::string readoutFigure(double value) {
    // Adding +0.0 turns the -0 of a rounded small negative value into +0.
    const double rounded = std::nearbyint(value) + 0.0;
    return fixedText(rounded, 0);
}

void DisplayValues(Loupe& L, int red, int green, int blue) {
    auto& s = L.st;
    TColorSpace& cs1 = s.colours.COLORSPACE1;
    cs1.R = red;
    cs1.G = green;
    cs1.B = blue;
    convertRgb(cs1, s.views.INDCOLORSPACE);

    L.ui.Label1.caption =
        "R " + std::to_string(red) + "\nG " + std::to_string(green) + "\nB " + std::to_string(blue);

    // Rounded -0.4 is -0, which counts as non-negative.
    TColorSpace& shared = s.colours.COLORSPACE;
    if (std::nearbyint(cs1.CH2) >= 0) {
        shared.NAME_CH2 += ' ';
    }
    if (std::nearbyint(cs1.CH3) >= 0) {
        shared.NAME_CH3 += ' ';
    }

    L.ui.Label2.caption = cs1.NAME_LUMINANCE + readoutFigure(cs1.LUMINANCE) + "%\n" + cs1.NAME_CH4 +
                          readoutFigure(cs1.SATURATION) + "%\n" + cs1.NAME_HUE +
                          readoutFigure(cs1.HUE) + "deg\n" + shared.NAME_CH2 +
                          readoutFigure(cs1.CH2) + "\n" + shared.NAME_CH3 + readoutFigure(cs1.CH3);
}

}  // namespace hueloupe
