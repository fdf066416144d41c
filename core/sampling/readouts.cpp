// The value readout panel. colourReadoutLabel's names carry their own spacing: a non-negative
// chroma figure gets one blank after its name so that it starts where a negative figure has its
// minus sign.
#include "core/sampling/readouts.h"

#include <cmath>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/model/display_values.h"
#include "core/model/window_model.h"
#include "core/text/number_text.h"

namespace hueloupe {

std::string readoutFigure(double value) {
    // Adding +0.0 turns the -0 of a rounded small negative value into +0.
    const double rounded = std::nearbyint(value) + 0.0;
    return fixedText(rounded, 0);
}

void showReadouts(const Readouts& out, ColourModel model, const DisplayProfile* profile, int red,
                  int green, int blue) {
    ColourReading& readoutRecord = out.record;
    readoutRecord.red = red;
    readoutRecord.green = green;
    readoutRecord.blue = blue;
    convertPixel(readoutRecord, model, profile);

    out.rgbLabel.caption =
        "R " + std::to_string(red) + "\nG " + std::to_string(green) + "\nB " + std::to_string(blue);

    // Rounded -0.4 is -0, which counts as non-negative.
    ColourReading& shared = out.nameRecord;
    if (std::nearbyint(readoutRecord.channelChromaX) >= 0) {
        shared.channelChromaXName += ' ';
    }
    if (std::nearbyint(readoutRecord.channelChromaY) >= 0) {
        shared.channelChromaYName += ' ';
    }

    out.colourLabel.caption =
        readoutRecord.luminanceName + readoutFigure(readoutRecord.luminance) + "%\n" +
        readoutRecord.channelChromaName + readoutFigure(readoutRecord.saturation) + "%\n" +
        readoutRecord.hueName + readoutFigure(readoutRecord.hue) + "deg\n" +
        shared.channelChromaXName + readoutFigure(readoutRecord.channelChromaX) + "\n" +
        shared.channelChromaYName + readoutFigure(readoutRecord.channelChromaY);
}

}  // namespace hueloupe
