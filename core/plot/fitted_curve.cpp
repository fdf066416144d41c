// The contrast curve of a resolution pattern: the Michelson contrast of each maximum-minimum
// pair of the luminance curve, normalised to a reference contrast, marked in the plot and
// joined by a degree-7 least-squares polynomial; the fine grid comes last.
#include <algorithm>
#include <cstddef>

#include "core/loupe.h"
#include "core/plot/plot_frame.h"
#include "core/plot/plot_geometry.h"
#include "core/plot/plot_line.h"

namespace hueloupe {

namespace {

constexpr TBGRAPixel kMarker = BGRA(255, 128, 0, 255);
constexpr TBGRAPixel kFrozenMarker = BGRA(180, 90, 0, 255);
constexpr TBGRAPixel kCurve = BGRA(0, 255, 255, 255);
constexpr TBGRAPixel kFrozenCurve = BGRA(100, 255, 255, 255);

// The fit is under-determined below this many points.
constexpr std::size_t kMinFitPoints = 8;

std::int32_t entry(const LineArray& a, int k) {
    return a[static_cast<std::size_t>(k)];
}

// Michelson contrast of pair k. Complete pairs have a positive maximum, so the sum is
// positive; a zero sum (never produced by the column pass) counts as no contrast.
double contrast(const LineSamples& line, int k) {
    const int mx = entry(line.LUMMAX, k);
    const int mn = entry(line.LUMMIN, k);
    const int sum = mx + mn;
    return sum != 0 ? static_cast<double>(mx - mn) / sum : 0.0;
}

// Plot column of pair k: halfway between its maximum and its minimum.
int pairColumn(const LineSamples& line, int k) {
    return plot::truncPixel((entry(line.NMAX, k) + entry(line.NMIN, k)) / 2.0);
}

// Step 5: the polynomial from the second to the last-but-one pair, in steps of 10 columns;
// frozen, as horizontal segments at each step's starting level.
void drawCurve(Loupe& L, TPlotLine& P) {
    auto& s = L.st;
    const LineSamples& line = s.line;
    FitState& fit = s.fit;
    const bool frozen = fit.BOOLFREEZEMAX;
    const int first = plot::truncPixel((entry(line.NMAX, 2) + entry(line.NMIN, 2)) / 2.0 / 10.0);
    const int last = plot::truncPixel(
        (entry(line.NMAX, line.IMAX - 2) + entry(line.NMIN, line.IMAX - 2)) / 2.0 / 10.0);
    const FitParams& a = P.Chart1FitSeries1.params();
    for (int j = first; j <= last; ++j) {
        fit.XFIT = 10.0 * j;
        fit.YFIT = evaluatePolynomial(a, fit.XFIT);
        if (j > first) {
            const int x1 = plot::truncPixel(fit.XFIT2);
            const int y1 = plot::levelRow(fit.YFIT2, P.IHF);
            const int x2 = plot::truncPixel(fit.XFIT);
            const int y2 = plot::levelRow(frozen ? fit.YFIT2 : fit.YFIT, P.IHF);
            s.bmp.BMP3.DrawLine(x1, y1, x2, y2, frozen ? kFrozenCurve : kCurve, true);
        }
        fit.XFIT2 = fit.XFIT;
        fit.YFIT2 = fit.YFIT;
    }
}

}  // namespace

void TPlotLine::PLOTFITCURVE(Loupe& L) {
    auto& s = L.st;
    const LineSamples& line = s.line;
    FitState& fit = s.fit;
    // 1.
    if (!L.ui.cbLumRes.checked) {
        return;
    }
    // 2. The reference contrast: this frame's largest, or the one kept while frozen.
    if (fit.BOOLFREEZEMAX) {
        LMAX = fit.LMAXFREEZE;
    } else {
        for (int k = 1; k <= line.IMAX - 1; ++k) {
            LMAX = std::max(LMAX, contrast(line, k));
        }
    }
    fit.LMAXFREEZE = LMAX;
    // 3. The point list is rebuilt only from lines shorter than the plot is wide; otherwise
    //    it keeps the points of the last such frame.
    const bool fitting = C < line.IW;
    if (fitting) {
        Chart1FitSeries1.Clear();
    }
    // Without a positive reference the normalisation divides by zero: no markers, no points,
    // no curve for this frame.
    if (LMAX > 0) {
        // 4. Markers and points.
        const TBGRAPixel colour = fit.BOOLFREEZEMAX ? kFrozenMarker : kMarker;
        for (int k = 1; k <= line.IMAX - 1; ++k) {
            const double c = contrast(line, k);
            const int x = pairColumn(line, k);
            const int r = plot::levelRow(c / LMAX * 255.0, IHF);
            s.bmp.BMP3.FillRect(x - 2, r - 2, x + 2, r + 2, colour, dmLinearBlend);
            if (fitting) {
                Chart1FitSeries1.Add(x, plot::truncPixel(c / LMAX * 255.0));
            }
        }
        // 5. The curve needs a determined fit and the pairs 2 and IMAX - 2.
        if (fitting && line.IMAX >= 4 && Chart1FitSeries1.Count() >= kMinFitPoints) {
            drawCurve(L, *this);
        }
    }
    // 6.
    BuildFrame3(L, line.IW);
}

}  // namespace hueloupe
