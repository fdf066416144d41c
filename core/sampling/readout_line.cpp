#include "core/sampling/readout_line.h"

#include <cstdio>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/model/colour_difference.h"
#include "core/model/readout_view.h"
#include "core/text/number_text.h"

namespace hueloupe {

namespace {

// One decimal; a value that rounds to zero is "0.0", never "-0.0".
std::string oneDecimal(double v) {
    const std::string text = fixedText(v, 1);
    return text == "-0.0" ? std::string("0.0") : text;
}

std::string hexColour(Rgb8 c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    return text;
}

struct ModelNames {
    const char* lightness;
    const char* chromaX;
    const char* chromaY;
    const char* chroma;
    const char* hue;
};

ModelNames namesOf(ColourModel model) {
    switch (model) {
        case ColourModel::Ych:
            return {"Y", "Cb", "Cr", "C", "H"};
        case ColourModel::Lch:
            return {"L*", "a*", "b*", "C*", "h"};
        case ColourModel::Lsh:
            break;
    }
    return {"L*", "as", "bs", "S", "h"};
}

}  // namespace

std::string readoutLine(const ReadoutView& readout, ColourModel model) {
    if (!readout.colour) {
        return {};
    }
    const Rgb8 c = *readout.colour;
    ColourReading cs;
    cs.red = c.r;
    cs.green = c.g;
    cs.blue = c.b;
    convertRgb(cs, model);
    const ModelNames n = namesOf(model);
    std::string line = integerText(c.r) + " " + integerText(c.g) + " " + integerText(c.b) + "  " +
                       hexColour(c) + "  ";
    line += n.lightness + oneDecimal(cs.luminance) + " ";
    line += n.chromaX + oneDecimal(cs.channelChromaX) + " ";
    line += n.chromaY + oneDecimal(cs.channelChromaY) + " ";
    line += n.chroma + oneDecimal(cs.saturation) + " ";
    line += n.hue + oneDecimal(cs.hue);
    if (readout.difference) {
        line += "  " + differenceText(*readout.difference);
    }
    return line;
}

}  // namespace hueloupe
