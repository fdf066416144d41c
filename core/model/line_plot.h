// The line-plot record: the working state of one line-plot frame and the plot's operations.
// Exactly one instance exists (Loupe::linePlot). Field names are the domain vocabulary.
#pragma once

#include <array>
#include <cstdint>

#include "core/maths/polynomial_fit.h"

namespace hueloupe {

struct Loupe;

struct LinePlot {
    std::int32_t noiseTextColumn = 0;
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
    std::int32_t previousLuma = 0;
    std::int32_t pointerScreenX = 0;
    std::int32_t pointerScreenY = 0;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    std::int32_t imageHeight = 0;
    std::int32_t columnCount = 0;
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
    double noiseScratch = 0;
    double levelScale = 0;

    // The fit series of the main window's hidden chart (contrastFit): the contrast points
    // of the last frame whose line was shorter than the plot, and their degree-7 fit. It lives
    // with the one plot record so the point list carries over between frames.
    PolynomialFitSeries contrastFit;

    // Prepares one frame: geometry, bitmaps, coarse grid, line map, cleared statistics.
    // midLevel becomes the previous frame's lumaSum over columnCount - 1; with fewer than two plot
    // columns there is nothing to divide among and midLevel is 0.
    void startFrame(Loupe& L);
    // Draws one frame; the entry point called by the sampling pass. Both passes stop at
    // sample kMaxLineIndex, the last index of the line arrays and of the peak/valley lists:
    // wider plots and longer segments are drawn and measured up to that sample only.
    void drawFrame(Loupe& L);
    // Noise panel; n is the last sample number of the pixel pass.
    void drawNoisePanel(Loupe& L, std::int32_t n);
    // Contrast markers and fitted curve; ends with the fine grid. Without a positive
    // reference contrast (referenceContrast 0) a frame draws no markers and no curve; the curve
    // needs at least eight listed points (a determined degree-7 fit) and peakCount >= 4.
    void drawContrastCurve(Loupe& L);
    // Pointer swatch and pointer level readout.
    void drawPointerReadout(Loupe& L);
};

}  // namespace hueloupe
