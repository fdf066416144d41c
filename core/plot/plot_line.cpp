// One frame of the line plot, as the list of its steps. Later steps draw over earlier ones.
#include "core/plot/plot_line.h"

#include "core/loupe.h"
#include "core/plot/line_statistics.h"
#include "core/plot/plot_cursors.h"
#include "core/plot/plot_frame.h"
#include "core/plot/plot_geometry.h"
#include "core/plot/waveform.h"
#include "core/sampling/sampling_pass.h"
#include "core/scope/traces.h"

namespace hueloupe {

namespace {

// Step 8: the end marker of point 2 on the line map, a white frame around a grey centre.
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
    // 1.
    startFrame(L);
    // 2.
    plot::runColumnPass(L);
    // 3.
    const int nLast = plot::runPixelPass(L);
    // 4.
    drawNoisePanel(L, nLast);
    // 5.
    drawContrastCurve(L);
    // 6.
    drawPointerReadout(L);
    // 7.
    drawLineMapCursors(L, startX, endX, startY, endY, line.plotPixelWidth, imageHeight,
                       line.firstCursorColumn, line.secondCursorColumn);
    L.ui.segmentLabel.caption = plot::segmentSizeText(segmentDx, segmentDy, segmentLength);
    // 8.
    drawEndMarker(L, *this);
    // 9. The two column-cursor samples on the vectorscope.
    drawTraceCursors(L.scope, scopeAxes(L), s.trace.lumaTrace,
                     {line.firstCursorCb, line.firstCursorCr, line.firstCursorSaturation},
                     {line.secondCursorCb, line.secondCursorCr, line.secondCursorSaturation});
    // 10.
    drawOnImage(L.ui.plotView, s.bmp.plotPicture);
    drawOnImage(L.ui.noiseView, s.bmp.noisePicture);
    // 11.
    drawTraceSkinLines(L.scope, scopeAxes(L), s.colours.sampleRecord);
    if (scopeShown(L.ui)) {
        drawOnImage(L.ui.scopeView, L.scope.picture);
    }
}

}  // namespace hueloupe
