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
    SampleValues& sample = in.sample;
    LineSamples& line = plot.line;
    ColourReading& cs = in.sampleRecord;

    // The pixel, or black beyond the right or bottom edge.
    std::uint32_t colour = 0;
    const bool inside = readPixel(in.screen, plot.frame.walkX, plot.frame.walkY, colour);
    const DisplayProfile* profile = in.display.profileAt(static_cast<int>(plot.frame.walkX),
                                                         static_cast<int>(plot.frame.walkY));
    const auto i = static_cast<std::size_t>(n);
    if (inside && memo.held && colour == memo.colour && profile == memo.profile) {
        // The pixel of the step before: its values, and sampleRecord holds them already.
        sample.pixelColour = colour;
        sample.red = cs.red;
        sample.green = cs.green;
        sample.blue = cs.blue;
        sample.luma = memo.luma;
        sample.chromaCb = memo.chromaCb;
        sample.chromaCr = memo.chromaCr;
        sample.saturation = memo.saturation;
        sample.hue = memo.hue;
        line.redSamples[i] = sample.red;
        line.greenSamples[i] = sample.green;
        line.blueSamples[i] = sample.blue;
        line.lumaSamples[i] = memo.luma;
        line.cbSamples[i] = memo.cbSample;
        line.crSamples[i] = memo.crSample;
        line.saturationSamples[i] = memo.saturationSample;
        line.hueSamples[i] = memo.hueSample;
        return;
    }
    if (inside) {
        sample.pixelColour = colour;
        cs.red = colorRed(colour);
        cs.green = colorGreen(colour);
        cs.blue = colorBlue(colour);
    } else {
        cs.reset();
    }
    sample.red = cs.red;
    sample.green = cs.green;
    sample.blue = cs.blue;
    // Each colour (on each monitor's profile) is converted once.
    if (inside) {
        memo.recordBehind =
            !plot.colours.convert(cs, colour, in.colourModel, profile, in.display.revision);
    } else {
        convertPixel(cs, in.colourModel, profile);
        memo.recordBehind = false;
    }
    memo.profile = profile;
    // Below saturation 4 the hue is noise, so it counts as 0.
    sample.luma = static_cast<int>(255.0 * cs.channelLightness / 100.0);
    sample.chromaCb = cs.channelChromaX;
    sample.chromaCr = cs.channelChromaY;
    sample.saturation = cs.channelChromaRelative;
    sample.hue = cs.channelHue;
    if (sample.saturation < 4) {
        sample.hue = 0;
    }
    // Entry n of the line arrays. The hue entry is the chroma angle while the sample is
    // saturated enough and its Cr is positive; otherwise it repeats the previous entry.
    line.redSamples[i] = sample.red;
    line.greenSamples[i] = sample.green;
    line.blueSamples[i] = sample.blue;
    line.lumaSamples[i] = sample.luma;
    line.cbSamples[i] = static_cast<int>(std::fabs(sample.chromaCb));
    line.crSamples[i] = static_cast<int>(std::fabs(sample.chromaCr));
    line.saturationSamples[i] = static_cast<int>(sample.saturation * 255.0 / 100.0);
    if (sample.chromaCr > 0 && sample.saturation > 2) {
        line.hueSamples[i] = static_cast<int>(std::atan(sample.chromaCb / sample.chromaCr) * 180.0 /
                                              std::numbers::pi);
    } else {
        line.hueSamples[i] = line.hueSamples[i - 1];
    }
    memo.held = inside;
    memo.colour = colour;
    memo.luma = sample.luma;
    memo.chromaCb = sample.chromaCb;
    memo.chromaCr = sample.chromaCr;
    memo.saturation = sample.saturation;
    memo.hue = sample.hue;
    memo.cbSample = line.cbSamples[i];
    memo.crSample = line.crSamples[i];
    memo.saturationSample = line.saturationSamples[i];
    memo.hueSample = line.hueSamples[i];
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
