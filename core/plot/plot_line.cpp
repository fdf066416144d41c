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
void drawEndMarker(Loupe& L, const TPlotLine& P) {
    const ScreenImage& pic = L.st.capture.SCREENIMAGE;
    const plot::PlotPoint p =
        plot::mapToPlot(P.X2, P.Y2, L.st.line.IW, P.IH, pic.width, pic.height);
    BGRABitmap& bmp = L.st.bmp.BMP3;
    bmp.FillRect(p.x - 3, p.y - 3, p.x + 3, p.y + 3, BGRA(255, 255, 255, 255), dmLinearBlend);
    bmp.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, BGRA(127, 127, 127, 255), dmLinearBlend);
}

}  // namespace

void TPlotLine::PLOTLINEYRGB(Loupe& L) {
    auto& s = L.st;
    LineSamples& line = s.line;
    // 1.
    INIT(L);
    // 2.
    plot::runColumnPass(L);
    // 3.
    const int nLast = plot::runPixelPass(L);
    // 4.
    PLOTNOISE(L, nLast);
    // 5.
    PLOTFITCURVE(L);
    // 6.
    PLOTCURSOR(L);
    // 7.
    DisplaSmallCursorLine(L, X1, X2, Y1, Y2, line.IW, IH, line.CURX, line.CURX2);
    L.ui.Label6.caption = plot::segmentSizeText(A, B, C);
    // 8.
    drawEndMarker(L, *this);
    // 9. The two column-cursor samples on the vectorscope.
    DrawVScope2(L, line.CB_CURX, line.CR_CURX, line.SAT_CURX, line.CB_CURX2, line.CR_CURX2,
                line.SAT_CURX2);
    // 10.
    drawOnImage(L.ui.Image3, s.bmp.BMP3);
    drawOnImage(L.ui.Image4, s.bmp.BMP4);
    // 11.
    DrawVScope4(L, s.colours.COLORSPACE);
    if (scopeShown(L.ui)) {
        drawOnImage(L.ui.Image8, s.bmp.BMP8);
    }
}

}  // namespace hueloupe
