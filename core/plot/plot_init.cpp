// Set-up of one line-plot frame: geometry, fresh bitmaps, the coarse grid, the cleared
// statistics and the line map.
#include <algorithm>
#include <cmath>

#include "core/loupe.h"
#include "core/plot/plot_geometry.h"
#include "core/plot/plot_line.h"
#include "core/scope/graticule.h"

namespace hueloupe {

namespace {

constexpr TBGRAPixel kCoarseGrid = BGRA(64, 64, 64, 255);
constexpr TBGRAPixel kLineMap = BGRA(200, 200, 200, 255);

// Entry i of the measuring points, or the pointer (entry 0) for an index out of range.
int pointAt(const PointArray& a, int i) {
    return a[static_cast<std::size_t>(i >= 0 && i <= kMaxPointIndex ? i : 0)];
}

// The noise statistics of the pixel pass and the peak rates of the noise panel.
void clearLineStatistics(NoiseStats& n) {
    n.SUMSQR_Y = n.SUMSQR_R = n.SUMSQR_G = n.SUMSQR_B = 0;
    n.SUMSQR_CB = n.SUMSQR_CR = n.SUMSQR_SAT = 0;
    n.NXLUM = n.NXSAT = 0;
    n.AVLUM01 = n.AVLUM02 = n.AVLUM03 = 0;
    n.AVSAT01 = n.AVSAT02 = n.AVSAT03 = 0;
    n.LUMNOISE01 = n.LUMNOISE02 = n.LUMNOISE03 = 0;
    n.SATNOISE01 = n.SATNOISE02 = n.SATNOISE03 = 0;
    n.DNLUMSUM = n.DNSATSUM = 0;
}

}  // namespace

void TPlotLine::INIT(Loupe& L) {
    auto& s = L.st;
    auto& ui = L.ui;
    auto& line = s.line;

    // 1.
    IHF = static_cast<double>(ui.Image3.height) / 280.0;
    // 2. The pointer and the two ends of the segment.
    X0 = s.points.ARRPX[0];
    Y0 = s.points.ARRPY[0];
    X1 = pointAt(s.points.ARRPX, s.points.NUMSELECT1);
    Y1 = pointAt(s.points.ARRPY, s.points.NUMSELECT1);
    X2 = pointAt(s.points.ARRPX, s.points.NUMSELECT2);
    Y2 = pointAt(s.points.ARRPY, s.points.NUMSELECT2);
    A = X2 - X1;
    B = Y2 - Y1;
    // 3. The hue strip and the image beside it follow cbHUE; the window repaints.
    ui.Image5.visible = ui.cbHUE.checked;
    ui.Image6.visible = ui.cbHUE.checked;
    ui.repaintMainRequested = true;
    // 4. The plot width leaves room for Image6 while it is shown.
    line.IW = ui.form1.width;
    if (ui.Image6.visible) {
        line.IW = ui.form1.width - ui.Image6.width;
    }
    IC = line.IW;
    IH = ui.Image3.height;
    // 5. Fresh bitmaps; the scope picture starts from the graticule.
    s.bmp.BMP3.recreate(ui.form1.width, ui.Image3.height, BGRA(0, 0, 0, 255));
    s.bmp.BMP4.recreate(ui.Image4.width, ui.Image4.height, BGRA(0, 0, 0, 255));
    startScopePicture(L);
    // 6. Coarse grid.
    for (const int k : {64, 128, 192, 256}) {
        s.bmp.BMP3.DrawHorizLine(0, plot::truncPixel(k * IHF + 3), line.IW, kCoarseGrid);
    }
    // 7, 8. Length and direction; the walk moves by (sin ALPHA, cos ALPHA) per unit.
    C = std::sqrt(static_cast<double>(A) * A + static_cast<double>(B) * B);
    ALPHA = (A == 0 && B == 0) ? 0.0 : std::atan2(static_cast<double>(A), static_cast<double>(B));
    // 9. Only the counters restart; the list contents stay.
    line.IMAX = 0;
    line.IMIN = 0;
    // 10. The mid level lags one frame: the previous pixel pass's sum over this frame's column
    //     count less one. With fewer than two columns there is no column to divide among (and
    //     the column pass runs none), so the mid level is 0.
    if (IC > 1) {
        const long double mid = line.LUMSUM / static_cast<long double>(IC - 1);
        LUMMID = plot::truncPixel(static_cast<double>(mid));
    } else {
        LUMMID = 0;
    }
    line.LUMSUM = 0;
    LMAX = 0;
    // 11.
    clearLineStatistics(s.noise);
    // 12. Bins above MAXNOISE keep their values.
    const int bins = std::min(s.noise.MAXNOISE, static_cast<int>(SUMLUM.size()) - 1);
    for (int k = 1; k <= bins; ++k) {
        const auto i = static_cast<std::size_t>(k);
        SUMRED[i] = SUMGREEN[i] = SUMBLUE[i] = SUMLUM[i] = 0;
    }
    // 13. Line map: the segment at screen scale and a square around point 2.
    const int sw = s.capture.SCREENIMAGE.width;
    const int sh = s.capture.SCREENIMAGE.height;
    const plot::PlotPoint p1 = plot::mapToPlot(X1, Y1, line.IW, IH, sw, sh);
    const plot::PlotPoint p2 = plot::mapToPlot(X2, Y2, line.IW, IH, sw, sh);
    s.bmp.BMP3.DrawLine(p1.x, p1.y, p2.x, p2.y, kLineMap, true);
    s.bmp.BMP3.FillRect(p2.x - 2, p2.y - 2, p2.x + 2, p2.y + 2, kLineMap, dmLinearBlend);
}

}  // namespace hueloupe
