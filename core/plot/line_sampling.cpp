// The sampling walk and the sample step of the line plot.
#include "core/plot/line_sampling.h"

#include <cmath>
#include <numbers>

#include "core/colour/colour_helpers.h"

namespace hueloupe::plot {

namespace {

// The pixel under the rounded walk position, when it lies on the picture.
bool readPixel(const ScreenImage& picture, double xn, double yn, std::uint32_t& colour) {
    const double px = std::nearbyint(xn);
    const double py = std::nearbyint(yn);
    if (!(px >= 0 && py >= 0 && px < picture.width && py < picture.height)) {
        return false;
    }
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);
    if (!picture.valid() || !picture.contains(x, y)) {
        return false;
    }
    colour = picture.colorAt(x, y);
    return true;
}

// What a step sets: the current sample and entry i of the line arrays.
void putStep(const ConversionMemo::StepValues& v, SampleValues& sample, LineSamples& line,
             std::size_t i) {
    sample.red = v.red;
    sample.green = v.green;
    sample.blue = v.blue;
    sample.luma = v.luma;
    sample.chromaCb = v.chromaCb;
    sample.chromaCr = v.chromaCr;
    sample.saturation = v.saturation;
    sample.hue = v.hue;
    line.redSamples[i] = v.red;
    line.greenSamples[i] = v.green;
    line.blueSamples[i] = v.blue;
    line.lumaSamples[i] = v.luma;
    line.cbSamples[i] = v.cbEntry;
    line.crSamples[i] = v.crEntry;
    line.saturationSamples[i] = v.saturationEntry;
    line.hueSamples[i] = v.hueEntry;
}

}  // namespace

WalkDirection walkDirection(const PlotFrame& P) {
    return {std::sin(P.segmentAngle), std::cos(P.segmentAngle)};
}

bool walkTo(PlotFrame& P, double cn, WalkDirection d) {
    P.walkX = P.startX + cn * d.dx;
    P.walkY = P.startY + cn * d.dy;
    return !(P.walkX < 1 || P.walkY < 1);
}

bool walkTo(PlotFrame& P, double cn) {
    return walkTo(P, cn, walkDirection(P));
}

void sampleStep(PlotView& plot, const PlotInputs& in, int n, ConversionMemo& memo) {
    if (n < 1 || n > kMaxLineIndex) {
        return;  // the passes stop at the bound; never write past the arrays
    }
    LineSamples& line = plot.line;
    ColourReading& cs = in.sampleRecord;
    const auto i = static_cast<std::size_t>(n);

    // The pixel, or black beyond the right or bottom edge.
    std::uint32_t colour = 0;
    const bool inside = readPixel(in.screen, plot.frame.walkX, plot.frame.walkY, colour);
    const DisplayProfile* profile = in.display.profileAt(static_cast<int>(plot.frame.walkX),
                                                         static_cast<int>(plot.frame.walkY));
    if (inside) {
        in.sample.pixelColour = colour;
    }
    if (inside && memo.held && colour == memo.colour && profile == memo.profile) {
        // The pixel of the step before: its values, and sampleRecord holds them already.
        putStep(memo.values, in.sample, line, i);
        return;
    }
    if (inside) {
        cs.red = colorRed(colour);
        cs.green = colorGreen(colour);
        cs.blue = colorBlue(colour);
    } else {
        cs.reset();
    }
    ConversionMemo::StepValues v;
    v.red = cs.red;
    v.green = cs.green;
    v.blue = cs.blue;
    // Each colour (on each monitor's profile) is converted once.
    if (inside) {
        memo.recordBehind =
            !plot.colours.convert(cs, colour, in.colourModel, profile, in.display.revision);
    } else {
        convertPixel(cs, in.colourModel, profile);
        memo.recordBehind = false;
    }
    memo.profile = profile;
    v.luma = static_cast<int>(255.0 * cs.channelLightness / 100.0);
    v.chromaCb = cs.channelChromaX;
    v.chromaCr = cs.channelChromaY;
    v.saturation = cs.channelChromaRelative;
    // Below saturation 4 the hue is noise, so it counts as 0.
    v.hue = v.saturation < 4 ? 0 : cs.channelHue;
    v.cbEntry = static_cast<int>(std::fabs(v.chromaCb));
    v.crEntry = static_cast<int>(std::fabs(v.chromaCr));
    v.saturationEntry = static_cast<int>(v.saturation * 255.0 / 100.0);
    // The hue entry is the chroma angle while the sample is saturated enough and its Cr is
    // positive; otherwise it repeats the previous entry.
    v.hueEntry =
        v.chromaCr > 0 && v.saturation > 2
            ? static_cast<int>(std::atan(v.chromaCb / v.chromaCr) * 180.0 / std::numbers::pi)
            : line.hueSamples[i - 1];
    putStep(v, in.sample, line, i);
    memo.held = inside;
    memo.colour = colour;
    memo.values = v;
}

void finishSampling(const PlotInputs& in, ConversionMemo& memo) {
    if (memo.recordBehind) {
        // Its components are the last sample's; every conversion of the frame writes the same
        // values of the record, so converting the last one leaves them all as they would be.
        convertPixel(in.sampleRecord, in.colourModel, memo.profile);
        memo.recordBehind = false;
    }
}

}  // namespace hueloupe::plot
