// Vectorscope traces: samples as half-transparent squares (dense regions build up brighter), the
// two highlighted points with their saturation circles and the zoom label, the averaging-set
// means and the skin-tone lines, all drawn onto the pass's copy of the graticule, the scope's
// picture.
#include "core/scope/traces.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/colour/skin_tones.h"
#include "core/model/averaging_set.h"
#include "core/model/measurement.h"
#include "core/raster/pixel_rounding.h"

namespace hueloupe {

namespace {

constexpr BgraPixel kCircleColour = BGRA(255, 255, 255, 90);
constexpr BgraPixel kPoint1Colour = BGRA(255, 128, 0, 255);  // orange
constexpr BgraPixel kPoint2Colour = BGRA(255, 255, 0, 255);  // yellow
constexpr BgraPixel kAverageColour = BGRA(0, 255, 0, 255);   // green
constexpr int kLabelInset = 30;                              // from the right and bottom edges
constexpr int kLabelFullHeight = 15;

// Length of the skin-tone lines in chroma units: Cb/Cr levels in model 0, C* in the CIE models.
constexpr double kSkinLengthRec709 = 100.0;
constexpr double kSkinLengthCie = 80.0;

enum class SkinLine { upper, lower, middle };
struct SkinLineStyle {
    SkinLine line;
    BgraPixel colour;
};
constexpr std::array<SkinLineStyle, 3> kSkinLines = {{
    {SkinLine::upper, BGRA(200, 200, 0, 150)},
    {SkinLine::lower, BGRA(255, 50, 50, 150)},
    {SkinLine::middle, BGRA(255, 128, 0, 255)},
}};

// Angle of a skin-tone line in the model. The middle line is the exact mean of the limits (59.5
// degrees in the CIE models, not 59).
double skinAngle(ColourModel model, SkinLine line) {
    const HueRange range = skinHueRange(model);
    switch (line) {
        case SkinLine::upper:
            return range.max;
        case SkinLine::lower:
            return range.min;
        case SkinLine::middle:
            break;
    }
    return (static_cast<double>(range.min) + static_cast<double>(range.max)) / 2.0;
}

// Saturation circle radius in whole pixels.
int circleRadius(const ScopeView& scope, ColourModel model, double sat) {
    return truncPixel(traceFactor(model) * sat * scope.zoom * scope.scale);
}

void drawSaturationCircle(ScopeView& scope, ColourModel model, double sat) {
    const ScopePixel c = scopeCentre(scope);
    const double r = circleRadius(scope, model, sat);
    scope.picture.EllipseAntialias(c.x, c.y, r, r, kCircleColour, 1.0);
}

// An outline of 2 * half pixels square around the trace point of (u, v).
void drawBox(ScopeView& scope, ScopeAxes axes, double u, double v, int half, BgraPixel colour) {
    const ScopePixel p = tracePoint(scope, axes, u, v);
    scope.picture.Rectangle(p.x - half, p.y - half, p.x + half, p.y + half, colour, dmLinearBlend);
}

}  // namespace

double traceFactor(ColourModel model) {
    switch (model) {
        case ColourModel::Ych:
            return 1.0;
        case ColourModel::Lch:
            return 1.1;
        case ColourModel::Lsh:
            break;
    }
    return 1.45;
}

ScopePixel tracePoint(const ScopeView& scope, ScopeAxes axes, double u, double v) {
    const double angle = axes.rotation;
    const double t = traceFactor(axes.model);
    const double zoom = scope.zoom;
    const double k = scope.scale;
    const ScopePixel c = scopeCentre(scope);
    return {c.x + truncPixel(t * rotatedChromaX(angle, u, v) * zoom * k),
            c.y - truncPixel(t * rotatedChromaY(angle, u, v) * zoom * k)};
}

void drawTracePoint(ScopeView& scope, ScopeAxes axes, double chromaCb, double chromaCr,
                    int traceKind, Rgb8 sampleColour) {
    if (scope.picture.empty()) {
        return;  // the scope is not shown: nothing to draw on (some 20,000 points a pass)
    }
    const bool blackBackground = scope.backgroundGrey == 0;
    BgraPixel colour;
    if (traceKind == 0) {
        // On a grey background white squares would vanish: use the sample's own colour.
        colour = blackBackground ? BGRA(255, 255, 255, 127)
                                 : BGRA(sampleColour.r, sampleColour.g, sampleColour.b, 127);
    } else if (traceKind == 1) {
        colour = blackBackground ? BGRA(0, 128, 255, 200) : BGRA(255, 255, 255, 200);
    } else {
        return;
    }
    const ScopePixel p = tracePoint(scope, axes, chromaCb, chromaCr);
    scope.picture.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, colour, dmLinearBlend);
}

void drawTraceCursors(ScopeView& scope, ScopeAxes axes, BgraPixel labelColour, TraceCursor first,
                      TraceCursor second) {
    BgraBitmap& bmp = scope.picture;
    bmp.setFontName("Arial");
    bmp.SetFontFullHeight(kLabelFullHeight);
    bmp.TextOut(scope.width - kLabelInset, scope.height - kLabelInset,
                "x" + std::to_string(scope.zoom), labelColour);
    drawSaturationCircle(scope, axes.model, first.saturation);
    drawSaturationCircle(scope, axes.model, second.saturation);
    drawBox(scope, axes, second.chromaCb, second.chromaCr, 5, kPoint2Colour);
    drawBox(scope, axes, first.chromaCb, first.chromaCr, 7, kPoint1Colour);
}

void drawTraceAverage(ScopeView& scope, ScopeAxes axes, double averagedCb, double averagedCr) {
    drawBox(scope, axes, averagedCb, averagedCr, 4, kAverageColour);
}

void drawTraceSkinLines(ScopeView& scope, ScopeAxes axes) {
    constexpr double kRadPerDeg = std::numbers::pi / 180.0;
    const ColourModel model = axes.model;
    const double angle = axes.rotation;
    const double zoom = scope.zoom;
    const double k = scope.scale;
    const ScopePixel c = scopeCentre(scope);
    const double length = model == ColourModel::Ych ? kSkinLengthRec709 : kSkinLengthCie;
    for (const SkinLineStyle& style : kSkinLines) {
        const double hue = skinAngle(model, style.line);
        const double u = length * std::cos(hue * kRadPerDeg);
        const double v = length * std::sin(hue * kRadPerDeg);
        // No trace factor here, and the end shifted one pixel right and down.
        const int xe = c.x + truncPixel(zoom * rotatedChromaX(angle, u, v) * k) + 1;
        const int ye = c.y - truncPixel(zoom * rotatedChromaY(angle, u, v) * k) + 1;
        scope.picture.DrawLine(c.x, c.y, xe, ye, style.colour, true);
    }
}

void drawPatchTraces(ScopeView& scope, ScopeAxes axes, const Measurement& m,
                     const AveragingSet& averaging, bool lineMode) {
    const bool shown = !scope.picture.empty();
    for (int i = 0; i <= m.lastPatch; ++i) {
        const PatchStats& patch = m.patches[i];
        const bool toScope = i == m.selected || (!lineMode && patch.wellInside && i > 0);
        if (toScope && shown) {
            for (const PatchSample& v : m.patchSamples(i)) {
                drawTracePoint(scope, axes, v.chromaCb, v.chromaCr, 0, {v.red, v.green, v.blue});
            }
        }
        if (averaging.additions > 0) {
            const double n = averaging.additions;
            drawTraceAverage(scope, axes, averaging.sumCb[i] / n, averaging.sumCr[i] / n);
        }
    }
}

}  // namespace hueloupe
