// Set-up of one line-plot frame: geometry, fresh bitmaps, the coarse grid, the cleared
// statistics and the line map.
#include <algorithm>
#include <cmath>

#include "core/plot/line_plot.h"
#include "core/plot/plot_geometry.h"
#include "core/scope/graticule.h"

namespace hueloupe {

namespace {

constexpr BgraPixel kLineMap = BGRA(200, 200, 200, 255);

// Entry i of the measuring points, or the pointer (entry 0) for an index out of range.
int pointAt(const PointArray& a, int i) {
    return a[static_cast<std::size_t>(i >= 0 && i <= kMaxPointIndex ? i : 0)];
}

// The noise statistics of the pixel pass and the peak rates of the noise panel.
void clearLineStatistics(NoiseStats& n) {
    n.sumSqLuma = n.sumSqRed = n.sumSqGreen = n.sumSqBlue = 0;
    n.sumSqCb = n.sumSqCr = n.sumSqSaturation = 0;
    n.lumaPeakCount = n.saturationPeakCount = 0;
    n.lumaMovingSum = n.lumaMovingSumPrev = n.lumaMovingSumPrev2 = 0;
    n.saturationMovingSum = n.saturationMovingSumPrev = n.saturationMovingSumPrev2 = 0;
    n.lumaPeakRate = n.saturationPeakRate = 0;
}

}  // namespace

void startPlotFrame(PlotView& plot, const PlotInputs& in) {
    PlotFrame& P = plot.frame;
    WindowModel& ui = in.ui;
    LineSamples& line = plot.line;
    const Points& points = in.points;

    // The plot is drawn for a 280-pixel height and scaled to the view.
    P.levelScale = static_cast<double>(ui.plotView.height) / plot::kPlotDesignRows;
    // The pointer and the two ends of the segment.
    P.pointerScreenX = points.x[0];
    P.pointerScreenY = points.y[0];
    P.startX = pointAt(points.x, points.lineStart);
    P.startY = pointAt(points.y, points.lineStart);
    P.endX = pointAt(points.x, points.lineEnd);
    P.endY = pointAt(points.y, points.lineEnd);
    P.segmentDx = P.endX - P.startX;
    P.segmentDy = P.endY - P.startY;
    // The hue and saturation strips show while hueBox is checked.
    ui.hueStripView.visible = ui.hueBox.checked;
    ui.saturationStripView.visible = ui.hueBox.checked;
    // The plot width leaves room for the saturation strip while it is shown.
    line.plotPixelWidth = ui.mainWindow.width;
    if (ui.saturationStripView.visible) {
        line.plotPixelWidth = ui.mainWindow.width - ui.saturationStripView.width;
    }
    P.imageHeight = ui.plotView.height;
    // Fresh bitmaps; the scope picture starts from the graticule.
    Canvas& canvas = plotCanvas(plot, in);
    canvas.recreate(ui.mainWindow.width, ui.plotView.height, BGRA(0, 0, 0, 255));
    plot.noisePicture.recreate(ui.noiseView.width, ui.noiseView.height, BGRA(0, 0, 0, 255));
    startScopePicture(in.scope, scopeShown(ui), ui.scopeView);
    // The coarse grid at levels 64, 128, 192 and 256.
    for (const int k : {64, 128, 192, 256}) {
        canvas.DrawHorizLine(0, truncPixel(k * P.levelScale + 3), line.plotPixelWidth,
                             plot::kCoarseGridColour);
    }
    // Length and direction; the walk moves by (sin segmentAngle, cos segmentAngle) per unit.
    P.segmentLength = std::sqrt(static_cast<double>(P.segmentDx) * P.segmentDx +
                                static_cast<double>(P.segmentDy) * P.segmentDy);
    P.segmentAngle =
        (P.segmentDx == 0 && P.segmentDy == 0)
            ? 0.0
            : std::atan2(static_cast<double>(P.segmentDx), static_cast<double>(P.segmentDy));
    // Only the counters restart; the lists keep their contents.
    line.peakCount = 0;
    line.valleyCount = 0;
    // The mid level lags one frame: the previous pixel pass's sum over this frame's column
    // count less one. With fewer than two columns there is no column to divide among (and the
    // column pass runs none), so the mid level is 0.
    if (line.plotPixelWidth > 1) {
        const long double mid = line.lumaSum / static_cast<long double>(line.plotPixelWidth - 1);
        P.midLevel = truncPixel(static_cast<double>(mid));
    } else {
        P.midLevel = 0;
    }
    line.lumaSum = 0;
    P.referenceContrast = 0;
    clearLineStatistics(plot.noise);
    // Only the bins the noise panel reads are cleared; those above noiseLimit keep their values.
    const int bins =
        std::min(plot.noise.noiseLimit, static_cast<int>(P.lumaNoiseHistogram.size()) - 1);
    for (int k = 1; k <= bins; ++k) {
        const auto i = static_cast<std::size_t>(k);
        P.redNoiseHistogram[i] = P.greenNoiseHistogram[i] = P.blueNoiseHistogram[i] =
            P.lumaNoiseHistogram[i] = 0;
    }
    // The line map: the segment at screen scale and a square around point 2.
    const int sw = in.screen.width;
    const int sh = in.screen.height;
    const plot::PlotPoint p1 =
        plot::mapToPlot(P.startX, P.startY, line.plotPixelWidth, P.imageHeight, sw, sh);
    const plot::PlotPoint p2 =
        plot::mapToPlot(P.endX, P.endY, line.plotPixelWidth, P.imageHeight, sw, sh);
    canvas.DrawLine(p1.x, p1.y, p2.x, p2.y, kLineMap, true);
    canvas.FillRect(p2.x - 2, p2.y - 2, p2.x + 2, p2.y + 2, kLineMap, dmLinearBlend);
}

}  // namespace hueloupe
