// The line plot's frame: what one frame reads from the rest of the tool, and its steps. The
// sampling pass builds the inputs once per pass and calls drawPlotFrame.
#pragma once

#include <cstdint>

#include "core/model/display_values.h"
#include "core/model/measuring_state.h"
#include "core/model/screen_image.h"
#include "core/model/window_model.h"
#include "core/plot/plot_view.h"
#include "core/scope/scope_view.h"

namespace hueloupe {

// Everything a plot frame reads or writes outside its own view.
struct PlotInputs {
    // Sizes and check boxes read; the plot, noise and scope images and the captions of the
    // segment, selection, coordinate and noise labels written.
    WindowModel& ui;
    // The picture of the pass.
    const ScreenImage& screen;
    // The line's end points (lineStart, lineEnd) and the pointer (entry 0).
    const Points& points;
    // The current sample, shared with the readouts (the cursor colour is read there).
    SampleValues& sample;
    // The working record of every sample; the line samples are converted into it.
    ColourReading& sampleRecord;
    const TraceColours& trace;
    // The vectorscope the pixel pass traces the line onto, and its axes.
    ScopeView& scope;
    ScopeAxes axes;
    ColourModel colourModel = ColourModel::Ych;
    // Signal or display values, and the monitors' profiles.
    const DisplayValues& display;
    // The noise panel is shown (lower panel 1).
    bool noisePanel = false;
    // A window snapshot is being taken: the pointer swatch is left out.
    bool takingSnapshot = false;
    // Where the plot picture's drawing goes: drawPlotFrame records it here and redraws the
    // picture where it changed. Without one (a step called on its own) it goes straight onto
    // plot.picture.
    Canvas* canvas = nullptr;
};

// What a step draws the plot picture on: in.canvas, or else plot.picture itself, which then
// no longer holds what the last frame recorded.
Canvas& plotCanvas(PlotView& plot, const PlotInputs& in);

// The parts of the plot picture in the order a frame draws them (Canvas::beginPart): the
// frame's start (grid, line map, level labels), each column n of the column pass, the contrast
// markers by their column, the fitted curve, the fine grid, the pointer readout and the
// line-map markers. A frame then redraws a column, a marker or the pointer readout only where
// it, or the same part of the frame before, drew.
namespace plot::part {
inline constexpr std::int64_t kColumn = 0;                  // + n
inline constexpr std::int64_t kMarker = kMaxLineIndex + 1;  // + column + 1, column in -1..
inline constexpr std::int64_t kCurve = kMarker + kMaxLineIndex + 3;
inline constexpr std::int64_t kFineGrid = kCurve + 1;
inline constexpr std::int64_t kPointer = kFineGrid + 1;
inline constexpr std::int64_t kLineMap = kPointer + 1;
}  // namespace plot::part

// Draws one frame; the entry point called by the sampling pass. Both passes stop at
// sample kMaxLineIndex, the last index of the line arrays and of the peak/valley lists:
// wider plots and longer segments are drawn and measured up to that sample only.
void drawPlotFrame(PlotView& plot, const PlotInputs& in);
// Prepares one frame: geometry, bitmaps, coarse grid, line map, cleared statistics.
// midLevel becomes the previous frame's lumaSum over plotPixelWidth - 1; with fewer than two
// plot columns there is nothing to divide among and midLevel is 0.
void startPlotFrame(PlotView& plot, const PlotInputs& in);
// Noise panel; n is the last sample number of the pixel pass.
void drawNoisePanel(PlotView& plot, const PlotInputs& in, std::int32_t n);
// Contrast markers and fitted curve; ends with the fine grid. Without a positive
// reference contrast (referenceContrast 0) a frame draws no markers and no curve; the curve
// needs at least eight listed points (a determined degree-7 fit) and peakCount >= 4.
void drawContrastCurve(PlotView& plot, const PlotInputs& in);
// Pointer swatch and pointer level readout.
void drawPointerReadout(PlotView& plot, const PlotInputs& in);

}  // namespace hueloupe
