/*
 * Formats the colour a ReadoutView holds after its last draw, without touching the measurement.
 * The channels are computed afresh from that colour for the model passed in, while the difference
 * is taken as stored.
 */
#include "core/sampling/readout_line.h"

#include <cstdio>

#include "core/colour/model_channels.h"
#include "core/colour/model_names.h"
#include "core/model/colour_difference.h"
#include "core/sampling/readout_view.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

// One decimal; a value that rounds to zero is "0.0", never "-0.0".
std::string oneDecimal(double v) {
    const std::string text = fixedText(v, 1);
    return text == "-0.0" ? std::string("0.0") : text;
}

std::string hexColour(Rgb8 c) {
    // Exactly "#", six hex digits and the terminating null; the masks below keep each component to
    // two digits, so 200 100 50 gives #C86432.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    return text;
}

}  // namespace

std::string readoutLine(const ReadoutView& readout, ColourModel model) {
    if (!readout.colour()) {
        return {};
    }
    const Rgb8 c = *readout.colour();
    const ModelChannels channels = channelsOf(c, model);
    const ChannelSymbols& n = modelNames(model).symbols;
    std::string line = integerText(c.r) + " " + integerText(c.g) + " " + integerText(c.b) + "  " +
                       hexColour(c) + "  ";
    line += std::string(n.lightness) + oneDecimal(channels.lightness) + " ";
    line += std::string(n.chromaX) + oneDecimal(channels.chromaX) + " ";
    line += std::string(n.chromaY) + oneDecimal(channels.chromaY) + " ";
    // The figure under the chroma name is the saturation channel, as in showReadouts.
    line += std::string(n.chroma) + oneDecimal(channels.saturation) + " ";
    line += std::string(n.hue) + oneDecimal(channels.hue);
    // Empty while a plot cursor's colour is shown, so the line then ends at the hue.
    if (readout.difference()) {
        line += "  " + differenceText(*readout.difference());
    }
    return line;
}

}  // namespace hueloupe
