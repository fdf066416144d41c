// The line-plot view: the working record of one plot frame, the samples along the line, the
// noise statistics, the fitted curve, the cursors and the plot's two pictures. Loupe owns the one
// instance (Loupe::plot); the drawing and the gestures that change it live in core/plot and in
// the plot's mouse handlers, which take it together with the inputs they read.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "core/colour/color_space.h"
#include "core/maths/polynomial_fit.h"
#include "core/model/converted_colours.h"
#include "core/model/window_model.h"
#include "core/raster/bgra_bitmap.h"
#include "core/raster/display_list.h"

namespace hueloupe {

constexpr int kMaxLineIndex = 10000;  // line-sample arrays 0..10000

using LineArray = std::array<std::int32_t, kMaxLineIndex + 1>;

// The working state of one plot frame: the segment and its walk, the column pass's previous
// column, the pointer readout, the moving sums and the deviation histograms.
struct PlotFrame {
    double walkX = 0;
    double walkY = 0;
    double segmentLength = 0;
    double walkDistance = 0;
    double segmentAngle = 0;
    double previousHue = 0;
    double previousSaturation = 0;
    double pointerLuma = 0;
    double pointerHue = 0;
    double pointerSaturation = 0;
    std::int32_t segmentDx = 0;
    std::int32_t segmentDy = 0;
    std::int32_t previousColumn = 0;
    std::int32_t previousRed = 0, previousGreen = 0, previousBlue = 0;
    std::int32_t previousLuma = 0;
    std::int32_t pointerScreenX = 0;
    std::int32_t pointerScreenY = 0;
    std::int32_t pointerRed = 0, pointerGreen = 0, pointerBlue = 0;
    std::int32_t pointerPlotX = 0, pointerPlotY = 0;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    std::int32_t imageHeight = 0;
    std::int32_t movingSumRed = 0, movingSumGreen = 0, movingSumBlue = 0, movingSumLuma = 0,
                 movingSumHue = 0, movingSumSat = 0, movingSumCb = 0, movingSumCr = 0;
    std::int32_t previousSumRed = 0, previousSumGreen = 0, previousSumBlue = 0, previousSumLuma = 0,
                 previousSumHue = 0, previousSumSat = 0, previousSumCb = 0, previousSumCr = 0;
    std::int32_t midLevel = 0;
    double referenceContrast = 0;
    std::array<double, 101> redNoiseHistogram{};
    std::array<double, 101> greenNoiseHistogram{};
    std::array<double, 101> blueNoiseHistogram{};
    std::array<double, 101> lumaNoiseHistogram{};
    // Plot rows per level: plot height / 280.
    double levelScale = 0;
};

// The samples along the line and the luminance curve's peak and valley lists.
struct LineSamples {
    LineArray redSamples{}, greenSamples{}, blueSamples{}, lumaSamples{}, cbSamples{}, crSamples{},
        hueSamples{}, saturationSamples{};
    LineArray peakLevels{}, valleyLevels{}, peakPositions{}, valleyPositions{};
    std::int32_t peakCount = 0;
    std::int32_t valleyCount = 0;
    long double lumaSum = 0;
    // The plot's width in columns, one sample per column.
    std::int32_t plotPixelWidth = 0;
};

// The two column cursors placed in the colour strip, and whether the plot follows the pointer.
struct PlotCursors {
    std::int32_t firstCursorColumn = 0, secondCursorColumn = 0;
    double firstCursorFraction = 0, secondCursorFraction = 0;
    double firstCursorCb = 0, firstCursorCr = 0, firstCursorSaturation = 0, secondCursorCb = 0,
           secondCursorCr = 0, secondCursorSaturation = 0;
    bool plotLeftPressed = false;
    bool firstCursorPlaced = false;
    bool secondCursorPlaced = false;
    bool followPointer = true;
};

// Noise statistics of the line and their inputs.
struct NoiseStats {
    double lumaPeakRate = 0, saturationPeakRate = 0;
    std::int32_t lumaMovingSum = 0, lumaMovingSumPrev = 0, lumaMovingSumPrev2 = 0;
    std::int32_t lumaPeakCount = 0;
    std::int32_t saturationMovingSum = 0, saturationMovingSumPrev = 0, saturationMovingSumPrev2 = 0;
    std::int32_t saturationPeakCount = 0;
    double sumSqLuma = 0, sumSqRed = 0, sumSqGreen = 0, sumSqBlue = 0, sumSqCb = 0, sumSqCr = 0,
           sumSqSaturation = 0;
    double noiseRed = 0, noiseGreen = 0, noiseBlue = 0, noiseLuma = 0, noiseSaturation = 0,
           noiseCb = 0, noiseCr = 0, noiseColourDistance = 0;
    std::int32_t noiseLimit = 20;
    std::int32_t noiseWindow = 50;
    bool showHistogram = false;
};

// Fitted contrast curve.
struct FitState {
    double lastReferenceContrast = 0;
    double curveX = 0, curveY = 0, prevCurveX = 0, prevCurveY = 0;
    bool referenceFrozen = false;
    // The contrast points of the last frame whose line was shorter than the plot, and their
    // degree-7 fit; the point list carries over between frames.
    PolynomialFitSeries contrastFit;
};

// One switch per noise channel of the line plot.
using NoiseCurves = std::bitset<8>;

struct PlotView {
    PlotFrame frame;
    LineSamples line;
    PlotCursors cursors;
    NoiseStats noise;
    FitState fit;
    bool plotDots = false;  // dots instead of line segments
    // Which noise channels draw their curve over the plot, by slot in the noise panel's order
    // (luminance, red, green, blue, Cb, Cr, saturation, hue); the panel's labels switch them.
    NoiseCurves noiseCurves;
    // The 0, 25, 50, 75 and 100 % rows are labelled at the left edge (Ctrl+L, --level-scale).
    bool levelScaleShown = false;
    BgraBitmap picture;             // the line plot, per plot frame
    RetainedPicture pictureFrames;  // the frame picture shows, to redraw only what changes
    CanvasMark plotCanvas;          // the plot view's canvas after the last frame
    BgraBitmap noisePicture;        // the noise view, per plot frame
    ConvertedColours colours{12};   // the colours the line's samples converted
};

}  // namespace hueloupe
