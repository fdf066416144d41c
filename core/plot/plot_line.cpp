// One frame of the line plot. Each call draws over what the calls before it drew.
#include "core/plot/level_scale_labels.h"
#include "core/plot/line_plot.h"
#include "core/plot/line_statistics.h"
#include "core/plot/plot_cursors.h"
#include "core/plot/plot_frame.h"
#include "core/plot/plot_geometry.h"
#include "core/plot/waveform.h"
#include "core/scope/traces.h"

namespace hueloupe {

namespace {

// The end marker of point 2 on the line map, a white frame around a grey centre.
void drawEndMarker(PlotView& plot, Canvas& bmp, const ScreenImage& pic) {
    const PlotFrame& P = plot.frame;
    const plot::PlotPoint p = plot::mapToPlot(P.endX, P.endY, plot.line.plotPixelWidth,
                                              P.imageHeight, pic.width, pic.height);
    bmp.FillRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3, BGRA(255, 255, 255, 255), dmLinearBlend);
    bmp.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, BGRA(127, 127, 127, 255), dmLinearBlend);
}

// The picture onto the plot view. While the canvas is as the last frame left it, it shows the
// picture already outside where this frame changed it (the picture is opaque: drawn over
// opaque black), so only that is put there; else all of it.
void showPicture(PlotView& plot, ImageControl& view, bool pictureChanged) {
    CanvasMark& mark = plot.plotCanvas;
    if (!mark.holds(view)) {
        drawOnImage(view, plot.picture);
    } else if (pictureChanged) {
        drawOnImage(view, plot.picture, plot.pictureFrames.changedArea());
    }
    mark = CanvasMark::of(view);
}

}  // namespace

Canvas& plotCanvas(PlotView& plot, const PlotInputs& in) {
    if (in.canvas != nullptr) {
        return *in.canvas;
    }
    plot.pictureFrames.forget();
    return plot.picture;
}

void drawPlotFrame(PlotView& plot, const PlotInputs& inputs) {
    const PlotFrame& P = plot.frame;
    const PlotCursors& cursors = plot.cursors;
    // The frame is recorded, and the picture redrawn only where the recording differs from
    // the frame before (a still line over a still screen redraws nothing).
    PlotInputs in = inputs;
    in.canvas = &plot.pictureFrames.startFrame(plot.picture);
    Canvas& canvas = *in.canvas;
    WindowModel& ui = in.ui;
    startPlotFrame(plot, in);
    if (plot.levelScaleShown) {
        // Under everything the frame draws next.
        drawLevelScaleLabels(canvas, P.levelScale);
    }
    plot::runColumnPass(plot, in);
    const int nLast = plot::runPixelPass(plot, in);
    drawNoisePanel(plot, in, nLast);
    drawContrastCurve(plot, in);
    canvas.beginPart(plot::part::kPointer);
    drawPointerReadout(plot, in);
    canvas.beginPart(plot::part::kLineMap);
    drawLineMapCursors(plot, in, P.startX, P.endX, P.startY, P.endY, plot.line.plotPixelWidth,
                       P.imageHeight, cursors.firstCursorColumn, cursors.secondCursorColumn);
    ui.segmentLabel.caption = plot::segmentSizeText(P.segmentDx, P.segmentDy, P.segmentLength);
    drawEndMarker(plot, canvas, in.screen);
    const bool pictureChanged = plot.pictureFrames.present(plot.picture);
    // The samples under the two column cursors, marked on the vectorscope.
    drawTraceCursors(
        in.scope, in.axes, in.trace.lumaTrace,
        {cursors.firstCursorCb, cursors.firstCursorCr, cursors.firstCursorSaturation},
        {cursors.secondCursorCb, cursors.secondCursorCr, cursors.secondCursorSaturation});
    showPicture(plot, ui.plotView, pictureChanged);
    drawOnImage(ui.noiseView, plot.noisePicture);
    // The skin-tone lines go last so that no trace hides them.
    drawTraceSkinLines(in.scope, in.axes);
    if (scopeShown(ui)) {
        drawOnImage(ui.scopeView, in.scope.picture);
    }
}

}  // namespace hueloupe
