// The eight noise channels of the line plot, one row each: the label of the noise panel that
// switches the channel's noise curve, the trace colour, the curve's gain and the figures of the
// pixel pass. Every list of the channels is this table.
//
// Rows are in the noise panel's order: luminance, red, green, blue in the left column, Cb, Cr,
// saturation and the hue slot in the right one. The hue slot switches the hue curve, while its
// label and its bar show the colour distance D of the line.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/colour/model_names.h"
#include "core/layout/main_window_layout.h"
#include "core/model/measuring_state.h"
#include "core/model/window_model.h"
#include "core/plot/moving_sums.h"
#include "core/plot/plot_view.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe::plot {

enum NoiseSlot : std::size_t {
    kNoiseLuma,
    kNoiseRed,
    kNoiseGreen,
    kNoiseBlue,
    kNoiseCb,
    kNoiseCr,
    kNoiseSaturation,
    kNoiseHue,
    kNoiseSlotCount
};

struct NoiseChannel {
    // The label in the noise panel, its object name, its key in the state dump and its
    // rectangle in the layout.
    Control WindowModel::*label;
    const char* labelName;
    const char* dumpKey;
    ControlRect MainWindowLayout::*labelRect;
    // The caption starts with the model's name of the quantity, or else with a fixed prefix.
    std::string_view ModelNames::*modelName;
    const char* captionPrefix;
    BgraPixel TraceColours::*colour;
    // The noise curve: the channel's line samples and moving sums, and its gain in rows per level.
    SumChannel samples;
    int curveGain;
    // The pixel pass: the sum of squared deviations (none for the hue slot), the figure shown on
    // the label and its bar's top row in the noise view.
    double NoiseStats::*sumOfSquares;
    double NoiseStats::*figure;
    int barTop;
    // The deviation histogram, luminance and R, G, B only, and the columns its bar takes at
    // each magnitude k: 15 * k + histogramFrom to 15 * k + histogramTo (exclusive).
    std::array<double, 101> PlotFrame::*histogram = nullptr;
    int histogramFrom = 0;
    int histogramTo = 0;
};

static_assert(kNoiseSlotCount == NoiseCurves{}.size());

inline constexpr std::array<NoiseChannel, kNoiseSlotCount> kNoiseChannels{{
    {.label = &WindowModel::noiseLuminanceLabel,
     .labelName = "noiseLuminanceLabel",
     .dumpKey = "noiseY",
     .labelRect = &MainWindowLayout::noiseLuminanceLabel,
     .modelName = &ModelNames::lightness,
     .captionPrefix = nullptr,
     .colour = &TraceColours::lumaTrace,
     .samples = kLum,
     .curveGain = 10,
     .sumOfSquares = &NoiseStats::sumSqLuma,
     .figure = &NoiseStats::noiseLuma,
     .barTop = 3,
     .histogram = &PlotFrame::lumaNoiseHistogram,
     .histogramFrom = 0,
     .histogramTo = 3},
    {.label = &WindowModel::noiseRedLabel,
     .labelName = "noiseRedLabel",
     .dumpKey = "noiseR",
     .labelRect = &MainWindowLayout::noiseRedLabel,
     .modelName = nullptr,
     .captionPrefix = "R:",
     .colour = &TraceColours::redTrace,
     .samples = kRed,
     .curveGain = 10,
     .sumOfSquares = &NoiseStats::sumSqRed,
     .figure = &NoiseStats::noiseRed,
     .barTop = 8,
     .histogram = &PlotFrame::redNoiseHistogram,
     .histogramFrom = 4,
     .histogramTo = 7},
    {.label = &WindowModel::noiseGreenLabel,
     .labelName = "noiseGreenLabel",
     .dumpKey = "noiseG",
     .labelRect = &MainWindowLayout::noiseGreenLabel,
     .modelName = nullptr,
     .captionPrefix = "G:",
     .colour = &TraceColours::greenTrace,
     .samples = kGreen,
     .curveGain = 10,
     .sumOfSquares = &NoiseStats::sumSqGreen,
     .figure = &NoiseStats::noiseGreen,
     .barTop = 13,
     .histogram = &PlotFrame::greenNoiseHistogram,
     .histogramFrom = 8,
     .histogramTo = 11},
    {.label = &WindowModel::noiseBlueLabel,
     .labelName = "noiseBlueLabel",
     .dumpKey = "noiseB",
     .labelRect = &MainWindowLayout::noiseBlueLabel,
     .modelName = nullptr,
     .captionPrefix = "B:",
     .colour = &TraceColours::blueTrace,
     .samples = kBlue,
     .curveGain = 10,
     .sumOfSquares = &NoiseStats::sumSqBlue,
     .figure = &NoiseStats::noiseBlue,
     .barTop = 18,
     .histogram = &PlotFrame::blueNoiseHistogram,
     .histogramFrom = 12,
     .histogramTo = 14},
    {.label = &WindowModel::noiseCbLabel,
     .labelName = "noiseCbLabel",
     .dumpKey = "noiseCb",
     .labelRect = &MainWindowLayout::noiseCbLabel,
     .modelName = &ModelNames::chromaX,
     .captionPrefix = nullptr,
     .colour = &TraceColours::cbTrace,
     .samples = kCb,
     .curveGain = 10,
     .sumOfSquares = &NoiseStats::sumSqCb,
     .figure = &NoiseStats::noiseCb,
     .barTop = 48},
    {.label = &WindowModel::noiseCrLabel,
     .labelName = "noiseCrLabel",
     .dumpKey = "noiseCr",
     .labelRect = &MainWindowLayout::noiseCrLabel,
     .modelName = &ModelNames::chromaY,
     .captionPrefix = nullptr,
     .colour = &TraceColours::crTrace,
     .samples = kCr,
     .curveGain = 10,
     .sumOfSquares = &NoiseStats::sumSqCr,
     .figure = &NoiseStats::noiseCr,
     .barTop = 53},
    {.label = &WindowModel::noiseSaturationLabel,
     .labelName = "noiseSaturationLabel",
     .dumpKey = "noiseSaturation",
     .labelRect = &MainWindowLayout::noiseSaturationLabel,
     .modelName = &ModelNames::chroma,
     .captionPrefix = nullptr,
     .colour = &TraceColours::saturationTrace,
     .samples = kSat,
     .curveGain = 10,
     .sumOfSquares = &NoiseStats::sumSqSaturation,
     .figure = &NoiseStats::noiseSaturation,
     .barTop = 58},
    {.label = &WindowModel::noiseHueLabel,
     .labelName = "noiseHueLabel",
     .dumpKey = "noiseHue",
     .labelRect = &MainWindowLayout::noiseHueLabel,
     .modelName = nullptr,
     .captionPrefix = "D:",
     .colour = &TraceColours::hueTrace,
     .samples = kHue,
     .curveGain = 1,
     .sumOfSquares = nullptr,
     .figure = &NoiseStats::noiseColourDistance,
     .barTop = 63},
}};

}  // namespace hueloupe::plot
