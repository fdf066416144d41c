// One frame of the line plot. Each call draws over what the calls before it drew.
#include "core/model/line_plot.h"

#include "core/model/loupe.h"
#include "core/model/window_model.h"
#include "core/plot/line_statistics.h"
#include "core/plot/plot_cursors.h"
#include "core/plot/plot_frame.h"
#include "core/plot/plot_geometry.h"
#include "core/plot/waveform.h"
#include "core/scope/traces.h"

namespace hueloupe {

namespace {

// The end marker of point 2 on the line map, a white frame around a grey centre.
void drawEndMarker(Loupe& L, const LinePlot& P) {
    const ScreenImage& pic = L.st.capture.screenPicture;
    const plot::PlotPoint p = plot::mapToPlot(P.endX, P.endY, L.st.line.plotPixelWidth,
                                              P.imageHeight, pic.width, pic.height);
    BgraBitmap& bmp = L.st.bmp.plotPicture;
    bmp.FillRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3, BGRA(255, 255, 255, 255), dmLinearBlend);
    bmp.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, BGRA(127, 127, 127, 255), dmLinearBlend);
}

}  // namespace

void LinePlot::drawFrame(Loupe& L) {
    auto& s = L.st;
    LineSamples& line = s.line;
    startFrame(L);
    plot::runColumnPass(L);
    const int nLast = plot::runPixelPass(L);
    drawNoisePanel(L, nLast);
    drawContrastCurve(L);
    drawPointerReadout(L);
    drawLineMapCursors(L, startX, endX, startY, endY, line.plotPixelWidth, imageHeight,
                       line.firstCursorColumn, line.secondCursorColumn);
    L.ui.segmentLabel.caption = plot::segmentSizeText(segmentDx, segmentDy, segmentLength);
    drawEndMarker(L, *this);
    // The samples under the two column cursors, marked on the vectorscope.
    drawTraceCursors(L.scope, scopeAxes(L), s.trace.lumaTrace,
                     {line.firstCursorCb, line.firstCursorCr, line.firstCursorSaturation},
                     {line.secondCursorCb, line.secondCursorCr, line.secondCursorSaturation});
    drawOnImage(L.ui.plotView, s.bmp.plotPicture);
    drawOnImage(L.ui.noiseView, s.bmp.noisePicture);
    // The skin-tone lines go last so that no trace hides them.
    drawTraceSkinLines(L.scope, scopeAxes(L), s.colours.sampleRecord);
    if (scopeShown(L.ui)) {
        drawOnImage(L.ui.scopeView, L.scope.picture);
    }
}

}  // namespace hueloupe
