// The contrast curve of a resolution pattern: the Michelson contrast of each maximum-minimum
// pair of the luminance curve, normalised to a reference contrast, marked in the plot and
// joined by a degree-7 least-squares polynomial; the fine grid comes last.
#include <algorithm>
#include <cstddef>

#include "core/plot/line_plot.h"
#include "core/plot/plot_frame.h"
#include "core/plot/plot_geometry.h"

namespace hueloupe {

namespace {

constexpr BgraPixel kMarker = BGRA(255, 128, 0, 255);
constexpr BgraPixel kFrozenMarker = BGRA(180, 90, 0, 255);
constexpr BgraPixel kCurve = BGRA(0, 255, 255, 255);
constexpr BgraPixel kFrozenCurve = BGRA(100, 255, 255, 255);

// The fit is under-determined below this many points.
constexpr std::size_t kMinFitPoints = 8;

std::int32_t entry(const LineArray& a, int k) {
    return a[static_cast<std::size_t>(k)];
}

// Michelson contrast of pair k. Complete pairs have a positive maximum, so the sum is
// positive; a zero sum (never produced by the column pass) counts as no contrast.
double contrast(const LineSamples& line, int k) {
    const int mx = entry(line.peakLevels, k);
    const int mn = entry(line.valleyLevels, k);
    const int sum = mx + mn;
    return sum != 0 ? static_cast<double>(mx - mn) / sum : 0.0;
}

// Plot column of pair k: halfway between its maximum and its minimum.
int pairColumn(const LineSamples& line, int k) {
    return truncPixel((entry(line.peakPositions, k) + entry(line.valleyPositions, k)) / 2.0);
}

// The polynomial from the second to the last-but-one pair, in steps of 10 columns;
// frozen, as horizontal segments at each step's starting level.
void drawCurve(PlotView& plot, Canvas& canvas) {
    const PlotFrame& P = plot.frame;
    const LineSamples& line = plot.line;
    FitState& fit = plot.fit;
    const bool frozen = fit.referenceFrozen;
    const int first =
        truncPixel((entry(line.peakPositions, 2) + entry(line.valleyPositions, 2)) / 2.0 / 10.0);
    const int last = truncPixel((entry(line.peakPositions, line.peakCount - 2) +
                                 entry(line.valleyPositions, line.peakCount - 2)) /
                                2.0 / 10.0);
    const FitParams& a = fit.contrastFit.params();
    for (int j = first; j <= last; ++j) {
        fit.curveX = 10.0 * j;
        fit.curveY = evaluatePolynomial(a, fit.curveX);
        if (j > first) {
            const int x1 = truncPixel(fit.prevCurveX);
            const int y1 = levelRow(fit.prevCurveY, P.levelScale);
            const int x2 = truncPixel(fit.curveX);
            const int y2 = levelRow(frozen ? fit.prevCurveY : fit.curveY, P.levelScale);
            canvas.DrawLine(x1, y1, x2, y2, frozen ? kFrozenCurve : kCurve, true);
        }
        fit.prevCurveX = fit.curveX;
        fit.prevCurveY = fit.curveY;
    }
}

}  // namespace

void drawContrastCurve(PlotView& plot, const PlotInputs& in) {
    PlotFrame& P = plot.frame;
    const LineSamples& line = plot.line;
    FitState& fit = plot.fit;
    double& referenceContrast = P.referenceContrast;
    if (!in.ui.fitCurveBox.checked) {
        return;
    }
    Canvas& canvas = plotCanvas(plot, in);
    // The reference contrast: this frame's largest, or the one kept while frozen.
    if (fit.referenceFrozen) {
        referenceContrast = fit.lastReferenceContrast;
    } else {
        for (int k = 1; k <= line.peakCount - 1; ++k) {
            referenceContrast = std::max(referenceContrast, contrast(line, k));
        }
    }
    fit.lastReferenceContrast = referenceContrast;
    // The point list is rebuilt only from lines shorter than the plot is wide; otherwise it
    // keeps the points of the last such frame.
    const bool fitting = P.segmentLength < line.plotPixelWidth;
    if (fitting) {
        fit.contrastFit.Clear();
    }
    // Without a positive reference the normalisation divides by zero: no markers, no points,
    // no curve for this frame.
    if (referenceContrast > 0) {
        // The markers, normalised to the reference contrast, and the points of the fit.
        const BgraPixel colour = fit.referenceFrozen ? kFrozenMarker : kMarker;
        for (int k = 1; k <= line.peakCount - 1; ++k) {
            const double c = contrast(line, k);
            const int x = pairColumn(line, k);
            const int r = levelRow(c / referenceContrast * 255.0, P.levelScale);
            canvas.beginPart(plot::part::kMarker + std::clamp(x, -1, kMaxLineIndex + 1) + 1);
            canvas.FillRect(x - 2, r - 2, x + 2, r + 2, colour, dmLinearBlend);
            if (fitting) {
                fit.contrastFit.Add(x, truncPixel(c / referenceContrast * 255.0));
            }
        }
        // The curve needs a determined fit and the pairs 2 and peakCount - 2.
        if (fitting && line.peakCount >= 4 && fit.contrastFit.Count() >= kMinFitPoints) {
            canvas.beginPart(plot::part::kCurve);
            drawCurve(plot, canvas);
        }
    }
    // The fine grid goes over the markers and the curve.
    canvas.beginPart(plot::part::kFineGrid);
    drawFineGrid(canvas, P.levelScale, line.plotPixelWidth);
}

}  // namespace hueloupe
