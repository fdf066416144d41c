// The value readout panel. colourReadoutLabel's names carry their own spacing: a non-negative
// chroma figure gets one blank after its name so that it starts where a negative figure has its
// minus sign.
#include "core/sampling/readouts.h"

#include <cmath>
#include <string_view>

#include "core/colour/model_names.h"
#include "core/model/display_values.h"
#include "core/model/window_model.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

// A chroma coordinate's name, with the blank that stands where a negative figure has its minus
// sign. Rounded -0.4 is -0, which counts as non-negative.
std::string chromaName(std::string_view name, double value) {
    std::string text(name);
    if (std::nearbyint(value) >= 0) {
        text += ' ';
    }
    return text;
}

}  // namespace

std::string readoutFigure(double value) {
    // Adding +0.0 turns the -0 of a rounded small negative value into +0.
    const double rounded = std::nearbyint(value) + 0.0;
    return fixedText(rounded, 0);
}

void showReadouts(const Readouts& out, ColourModel model, const DisplayProfile* profile, int red,
                  int green, int blue) {
    const ModelChannels c = channelsOf(Rgb8{red, green, blue}, model, profile);

    out.rgbLabel.caption =
        "R " + std::to_string(red) + "\nG " + std::to_string(green) + "\nB " + std::to_string(blue);

    const ModelNames& names = modelNames(model);
    out.colourLabel.caption = std::string(names.lightness) + readoutFigure(c.lightness) + "%\n" +
                              std::string(names.chroma) + readoutFigure(c.saturation) + "%\n" +
                              std::string(names.hue) + readoutFigure(c.hue) + "deg\n" +
                              chromaName(names.chromaX, c.chromaX) + readoutFigure(c.chromaX) +
                              "\n" + chromaName(names.chromaY, c.chromaY) +
                              readoutFigure(c.chromaY);
}

}  // namespace hueloupe
