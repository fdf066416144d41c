// Set-up of one line-plot frame: geometry, fresh bitmaps, the coarse grid, the cleared
// statistics and the line map.
#include <algorithm>
#include <cmath>

#include "core/model/line_plot.h"
#include "core/model/loupe.h"
#include "core/plot/plot_geometry.h"
#include "core/scope/graticule.h"

namespace hueloupe {

namespace {

constexpr BgraPixel kCoarseGrid = BGRA(64, 64, 64, 255);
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
    n.lumaDeviation = n.lumaDeviationPrev = n.lumaDeviationPrev2 = 0;
    n.saturationDeviation = n.saturationDeviationPrev = n.saturationDeviationPrev2 = 0;
    n.lumaPeakRate = n.saturationPeakRate = 0;
}

}  // namespace

void LinePlot::startFrame(Loupe& L) {
    auto& s = L.st;
    auto& ui = L.ui;
    auto& line = s.line;

    // The plot is drawn for a 280-pixel height and scaled to the view.
    levelScale = static_cast<double>(ui.plotView.height) / plot::kPlotDesignRows;
    // The pointer and the two ends of the segment.
    pointerScreenX = s.points.x[0];
    pointerScreenY = s.points.y[0];
    startX = pointAt(s.points.x, s.points.lineStart);
    startY = pointAt(s.points.y, s.points.lineStart);
    endX = pointAt(s.points.x, s.points.lineEnd);
    endY = pointAt(s.points.y, s.points.lineEnd);
    segmentDx = endX - startX;
    segmentDy = endY - startY;
    // The hue and saturation strips show while hueBox is checked; the window repaints for them.
    ui.hueStripView.visible = ui.hueBox.checked;
    ui.saturationStripView.visible = ui.hueBox.checked;
    ui.repaintMainRequested = true;
    // The plot width leaves room for the saturation strip while it is shown.
    line.plotPixelWidth = ui.mainWindow.width;
    if (ui.saturationStripView.visible) {
        line.plotPixelWidth = ui.mainWindow.width - ui.saturationStripView.width;
    }
    columnCount = line.plotPixelWidth;
    imageHeight = ui.plotView.height;
    // Fresh bitmaps; the scope picture starts from the graticule.
    s.bmp.plotPicture.recreate(ui.mainWindow.width, ui.plotView.height, BGRA(0, 0, 0, 255));
    s.bmp.noisePicture.recreate(ui.noiseView.width, ui.noiseView.height, BGRA(0, 0, 0, 255));
    startScopePicture(L.scope, scopeShown(L.ui), L.ui.scopeView);
    // The coarse grid at levels 64, 128, 192 and 256.
    for (const int k : {64, 128, 192, 256}) {
        s.bmp.plotPicture.DrawHorizLine(0, truncPixel(k * levelScale + 3), line.plotPixelWidth,
                                        kCoarseGrid);
    }
    // Length and direction; the walk moves by (sin segmentAngle, cos segmentAngle) per unit.
    segmentLength = std::sqrt(static_cast<double>(segmentDx) * segmentDx +
                              static_cast<double>(segmentDy) * segmentDy);
    segmentAngle = (segmentDx == 0 && segmentDy == 0)
                       ? 0.0
                       : std::atan2(static_cast<double>(segmentDx), static_cast<double>(segmentDy));
    // Only the counters restart; the lists keep their contents.
    line.peakCount = 0;
    line.valleyCount = 0;
    // The mid level lags one frame: the previous pixel pass's sum over this frame's column
    // count less one. With fewer than two columns there is no column to divide among (and the
    // column pass runs none), so the mid level is 0.
    if (columnCount > 1) {
        const long double mid = line.lumaSum / static_cast<long double>(columnCount - 1);
        midLevel = truncPixel(static_cast<double>(mid));
    } else {
        midLevel = 0;
    }
    line.lumaSum = 0;
    referenceContrast = 0;
    clearLineStatistics(s.noise);
    // Only the bins the noise panel reads are cleared; those above noiseLimit keep their values.
    const int bins = std::min(s.noise.noiseLimit, static_cast<int>(lumaNoiseHistogram.size()) - 1);
    for (int k = 1; k <= bins; ++k) {
        const auto i = static_cast<std::size_t>(k);
        redNoiseHistogram[i] = greenNoiseHistogram[i] = blueNoiseHistogram[i] =
            lumaNoiseHistogram[i] = 0;
    }
    // The line map: the segment at screen scale and a square around point 2.
    const int sw = s.capture.screenPicture.width;
    const int sh = s.capture.screenPicture.height;
    const plot::PlotPoint p1 =
        plot::mapToPlot(startX, startY, line.plotPixelWidth, imageHeight, sw, sh);
    const plot::PlotPoint p2 =
        plot::mapToPlot(endX, endY, line.plotPixelWidth, imageHeight, sw, sh);
    s.bmp.plotPicture.DrawLine(p1.x, p1.y, p2.x, p2.y, kLineMap, true);
    s.bmp.plotPicture.FillRect(p2.x - 2, p2.y - 2, p2.x + 2, p2.y + 2, kLineMap, dmLinearBlend);
}

}  // namespace hueloupe
