// The column pass: one sample per plot column, drawn as curves, noise curves and colour area,
// with the column cursors and the peak/valley lists of the luminance curve.
#include "core/plot/waveform.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/colour/colour_helpers.h"
#include "core/colour/skin_tones.h"
#include "core/plot/line_sampling.h"
#include "core/plot/moving_sums.h"
#include "core/plot/noise_channels.h"
#include "core/plot/plot_cursors.h"
#include "core/plot/plot_geometry.h"

namespace hueloupe::plot {

namespace {

// The noise curves are drawn red, green, blue, luminance, hue, saturation, Cb, Cr: later curves
// cover earlier ones where they cross.
constexpr std::array<NoiseSlot, kNoiseSlotCount> kNoiseCurveOrder{
    kNoiseRed, kNoiseGreen,      kNoiseBlue, kNoiseLuma,
    kNoiseHue, kNoiseSaturation, kNoiseCb,   kNoiseCr};

// The column pass keeps the moving sums of every channel.
constexpr std::array<SumChannel, kNoiseSlotCount> kColumnChannels = [] {
    std::array<SumChannel, kNoiseSlotCount> channels{};
    for (std::size_t i = 0; i < kNoiseSlotCount; ++i) {
        channels[i] = kNoiseChannels[i].samples;
    }
    return channels;
}();

// The settings a frame reads, taken once so that every column sees the same values.
struct ColumnSettings {
    bool rgb = false;
    bool lum = false;
    bool hue = false;
    bool dots = false;
    std::array<bool, kNoiseSlotCount> noise{};  // by slot
    bool anyNoise = false;
    int avnum = 1;
};

ColumnSettings readSettings(const PlotView& plot, const WindowModel& ui) {
    ColumnSettings cs;
    cs.rgb = ui.rgbBox.checked;
    cs.lum = ui.luminanceBox.checked;
    cs.hue = ui.hueBox.checked;
    cs.dots = plot.plotDots;
    for (std::size_t i = 0; i < kNoiseSlotCount; ++i) {
        cs.noise[i] = plot.noiseCurves[i];
        cs.anyNoise = cs.anyNoise || cs.noise[i];
    }
    // The window length is a multiple of 10 from 10 to 100; anything below 1 would divide
    // by zero, so it counts as 1.
    cs.avnum = std::max(plot.noise.noiseWindow, 1);
    return cs;
}

// Each checked channel's deviation from the mean of its window, drawn half a window
// to the left of column n around the middle row, from the sums before this column's update.
void drawNoiseCurves(PlotView& plot, const PlotInputs& in, const ColumnSettings& cs, int n) {
    const PlotFrame& P = plot.frame;
    const LineSamples& line = plot.line;
    const int x1 = n - cs.avnum / 2 - 1;
    const int x2 = n - cs.avnum / 2;
    const double middle = P.imageHeight / 2.0;
    const double bottom = kLevelSpan * P.levelScale;
    for (const NoiseSlot slot : kNoiseCurveOrder) {
        if (!cs.noise[slot]) {
            continue;
        }
        const NoiseChannel& nc = kNoiseChannels[slot];
        const LineArray& v = line.*nc.samples.values;
        const double d1 = std::nearbyint(v[static_cast<std::size_t>(x1)] -
                                         (P.*nc.samples.previous) / static_cast<double>(cs.avnum));
        const double d2 = std::nearbyint(v[static_cast<std::size_t>(x2)] -
                                         (P.*nc.samples.sum) / static_cast<double>(cs.avnum));
        const int y1 = truncClamped(middle - nc.curveGain * d1, 0, bottom);
        const int y2 = truncClamped(middle - nc.curveGain * d2, 0, bottom);
        plotCanvas(plot, in).DrawLine(x1, y1, x2, y2, in.trace.*nc.colour, true);
    }
}

bool inSkinRange(ColourModel model, double hue) {
    const HueRange skin = skinHueRange(model);
    return skin.min <= hue && hue <= skin.max;
}

// Dot mode: the sample's dots in column n - 1 and short level lines to column n.
void drawDots(PlotView& plot, const PlotInputs& in, const ColumnSettings& cs, int n) {
    const SampleValues& v = in.sample;
    const TraceColours& tc = in.trace;
    const double rowsPerLevel = plot.frame.levelScale;
    Canvas& bmp = plotCanvas(plot, in);
    const int x = n - 1;
    auto dot = [&](double level, BgraPixel c) {
        const int row = levelRow(level, rowsPerLevel) - 1;
        bmp.FillRect(x, row, x + 1, row + 1, c, dmLinearBlend);
    };
    auto stroke = [&](double level, BgraPixel c) {
        const int row = levelRow(level, rowsPerLevel);
        bmp.DrawLine(x, row, n, row, c, true);
    };
    if (cs.rgb) {
        if (nearGrey(v.red, v.green, v.blue)) {
            dot((v.red + v.green + v.blue) / 3.0, tc.lumaTrace);
        } else {
            dot(v.red, tc.redTrace);
            dot(v.green, tc.greenTrace);
            dot(v.blue, tc.blueTrace);
        }
    }
    if (cs.lum) {
        stroke(v.luma, tc.lumaTrace);
    }
    if (cs.hue) {
        const bool skin = inSkinRange(in.colourModel, v.hue);
        stroke(hueLevel(v.hue), skin ? tc.skinTrace : tc.hueTrace);
        stroke(saturationLevel(v.saturation), tc.saturationTrace);
    }
}

// Line mode: segments from column n back to the previous plotted column.
void drawSegments(PlotView& plot, const PlotInputs& in, const ColumnSettings& cs, int n) {
    const SampleValues& v = in.sample;
    const TraceColours& tc = in.trace;
    const PlotFrame& P = plot.frame;
    Canvas& bmp = plotCanvas(plot, in);
    auto segment = [&](double current, double previous, BgraPixel c) {
        bmp.DrawLine(n, levelRow(current, P.levelScale), P.previousColumn,
                     levelRow(previous, P.levelScale), c, true);
    };
    if (cs.rgb) {
        if (nearGrey(v.red, v.green, v.blue)) {
            segment((v.red + v.green + v.blue) / 3.0,
                    (P.previousRed + P.previousGreen + P.previousBlue) / 3.0, tc.lumaTrace);
        } else {
            segment(v.red, P.previousRed, tc.redTrace);
            segment(v.green, P.previousGreen, tc.greenTrace);
            segment(v.blue, P.previousBlue, tc.blueTrace);
        }
    }
    if (cs.lum) {
        segment(v.luma, P.previousLuma, tc.lumaTrace);
    }
    if (cs.hue) {
        segment(saturationLevel(v.saturation), saturationLevel(P.previousSaturation),
                tc.saturationTrace);
        // A jump of 340 degrees or more is the hue wrapping round: leave a gap.
        if (std::fabs(P.previousHue - v.hue) < 340) {
            const bool skin =
                inSkinRange(in.colourModel, P.previousHue) && inSkinRange(in.colourModel, v.hue);
            segment(hueLevel(v.hue), hueLevel(P.previousHue), skin ? tc.skinTrace : tc.hueTrace);
        }
    }
}

// The segments of the next column start from this column's levels.
void rememberColumn(PlotFrame& P, const SampleValues& v, int n) {
    P.previousColumn = n;
    P.previousRed = v.red;
    P.previousGreen = v.green;
    P.previousBlue = v.blue;
    P.previousLuma = v.luma;
    P.previousHue = v.hue;
    P.previousSaturation = v.saturation;
}

// Each excursion above midLevel keeps its highest level and first column in one
// peakLevels/peakPositions slot, each excursion below its lowest level in one
// valleyLevels/valleyPositions slot; a slot closes when the curve crosses to the other side.
// Returns false when a list is full: the pass then stops rather than open a slot past
// kMaxLineIndex.
bool trackPeaks(LineSamples& line, int lummid, int lumy, int n) {
    auto at = [](LineArray& a, int i) -> std::int32_t& { return a[static_cast<std::size_t>(i)]; };
    if (at(line.peakLevels, line.peakCount) < lumy && lumy > lummid) {
        at(line.peakLevels, line.peakCount) = lumy;
        at(line.peakPositions, line.peakCount) = n;
    }
    if (lumy < lummid && at(line.peakLevels, line.peakCount) > 0) {
        if (line.peakCount >= kMaxLineIndex) {
            return false;
        }
        ++line.peakCount;
        at(line.peakLevels, line.peakCount) = 0;
    }
    if (at(line.valleyLevels, line.valleyCount) > lumy && lumy < lummid) {
        at(line.valleyLevels, line.valleyCount) = lumy;
        at(line.valleyPositions, line.valleyCount) = n;
    }
    if (lumy > lummid && at(line.valleyLevels, line.valleyCount) < 257) {
        if (line.valleyCount >= kMaxLineIndex) {
            return false;
        }
        ++line.valleyCount;
        at(line.valleyLevels, line.valleyCount) = 257;
    }
    return true;
}

}  // namespace

void runColumnPass(PlotView& plot, const PlotInputs& in) {
    PlotFrame& P = plot.frame;
    LineSamples& line = plot.line;
    PlotCursors& cursors = plot.cursors;
    const ColumnSettings cs = readSettings(plot, in.ui);
    const int last = std::min(line.plotPixelWidth - 1, kMaxLineIndex);
    const int areaTop = truncPixel(kColourAreaTop * P.levelScale);
    const WalkDirection direction = walkDirection(P);
    if (line.peakCount < 0 || line.peakCount > kMaxLineIndex || line.valleyCount < 0 ||
        line.valleyCount > kMaxLineIndex) {
        return;  // the counters are reset by startFrame; anything else is not a frame of ours
    }

    Canvas& canvas = plotCanvas(plot, in);
    ConversionMemo memo;
    for (int n = 1; n <= last; ++n) {
        // Each column's drawing is one part of the picture.
        canvas.beginPart(part::kColumn + n);
        // The columns spread the segment over the plot width, whatever its length.
        P.walkDistance = n * P.segmentLength / line.plotPixelWidth;
        if (!walkTo(P, P.walkDistance, direction)) {
            break;
        }
        // The cursor columns and the cursor distances (the same text for every column).
        cursors.firstCursorColumn = roundPixel(line.plotPixelWidth * cursors.firstCursorFraction);
        cursors.secondCursorColumn = roundPixel(line.plotPixelWidth * cursors.secondCursorFraction);
        if (n == 1) {
            in.ui.selectionLabel.caption = cursorDistanceText(
                P.segmentLength, cursors.firstCursorFraction, cursors.secondCursorFraction);
        }
        sampleStep(plot, in, n, memo);
        columnCursorStep(plot, in, n);
        // The noise curves read the moving sums before this column enters them.
        if (cs.anyNoise && n > cs.avnum) {
            drawNoiseCurves(plot, in, cs, n);
        }
        advanceMovingSums(P, line, kColumnChannels, n, cs.avnum);
        if (cs.dots) {
            drawDots(plot, in, cs, n);
        } else if (n > 1) {
            drawSegments(plot, in, cs, n);
        }
        // The colour strip under the plot.
        const SampleValues& v = in.sample;
        canvas.FillRect(n - 1, areaTop, n, P.imageHeight, BGRA(v.red, v.green, v.blue, 255),
                        dmLinearBlend);
        rememberColumn(P, v, n);
        // A full peak list ends the frame rather than write past its end.
        if (!trackPeaks(line, P.midLevel, v.luma, n)) {
            break;
        }
    }
    finishSampling(in, memo);
}

}  // namespace hueloupe::plot
