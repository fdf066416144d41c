// Colour helpers for plotting: model dispatch, the hue scale of the strips, the clipping
// truncation of the line plot and the chroma rotation of the vectorscope graticule.
#include "core/colour/colour_helpers.h"

#include "core/colour/model_channels.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace hueloupe {

void convertRgb(ColourReading& cs, ColourModel model) {
    switch (model) {
        case ColourModel::Ych:
            cs.rgbToYch();
            return;
        case ColourModel::Lch:
            cs.rgbToLch();
            return;
        case ColourModel::Lsh:
            cs.rgbToLsh();
            return;
    }
}

double hueStripScale(ColourModel model, int r, int g, int b) {
    return 255.0 - 255.0 * channelsOf(Rgb8{r, g, b}, model).hue / 360.0;
}

namespace {

struct Rotation {
    double cosine;
    double sine;
};

// cos and sin of the rotation in radians. The scope turns every sample by the same angle, so
// the last angle's pair is kept (per thread) and reused; the values are those of the formula.
Rotation rotationOf(double rotationDegrees) {
    thread_local std::uint64_t lastBits = std::bit_cast<std::uint64_t>(0.0);
    thread_local Rotation last{1.0, 0.0};
    const auto bits = std::bit_cast<std::uint64_t>(rotationDegrees);
    if (bits != lastBits) {
        const double a = rotationDegrees * std::numbers::pi / 180.0;
        last = {std::cos(a), std::sin(a)};
        lastBits = bits;
    }
    return last;
}

}  // namespace

double rotatedChromaX(double rotationDegrees, double chromaX, double chromaY) {
    const Rotation r = rotationOf(rotationDegrees);
    return r.cosine * chromaX + r.sine * chromaY;
}

double rotatedChromaY(double rotationDegrees, double chromaX, double chromaY) {
    const Rotation r = rotationOf(rotationDegrees);
    return -r.sine * chromaX + r.cosine * chromaY;
}

}  // namespace hueloupe
