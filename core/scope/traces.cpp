// Vectorscope traces: samples as half-transparent squares (dense regions build up brighter), the
// two highlighted points with their saturation circles and the zoom label, the averaging-set
// means and the skin-tone lines, all drawn onto the pass's copy of the graticule, BMP8.
#include "core/scope/traces.h"

#include <array>
#include <string>

#include "core/colour/colour_helpers.h"
#include "core/loupe.h"

namespace hueloupe {

namespace {

constexpr TBGRAPixel kCircleColour = BGRA(255, 255, 255, 90);
constexpr TBGRAPixel kPoint1Colour = BGRA(255, 128, 0, 255);  // orange
constexpr TBGRAPixel kPoint2Colour = BGRA(255, 255, 0, 255);  // yellow
constexpr TBGRAPixel kAverageColour = BGRA(0, 255, 0, 255);   // green
constexpr int kLabelInset = 30;                               // from the right and bottom edges
constexpr int kLabelFullHeight = 15;

// Length of the skin-tone lines in chroma units: Cb/Cr levels in model 0, C* in the CIE models.
constexpr double kSkinLengthRec709 = 100.0;
constexpr double kSkinLengthCie = 80.0;

enum class SkinLine { upper, lower, middle };
struct SkinLineStyle {
    SkinLine line;
    TBGRAPixel colour;
};
constexpr std::array<SkinLineStyle, 3> kSkinLines = {{
    {SkinLine::upper, BGRA(200, 200, 0, 150)},
    {SkinLine::lower, BGRA(255, 50, 50, 150)},
    {SkinLine::middle, BGRA(255, 128, 0, 255)},
}};

// Angle of a skin-tone line from the limits of a freshly initialised record. The middle line is
// the exact mean of the limits (59.5 degrees in the CIE models, not 59).
double skinAngle(const TColorSpace& cs, int indColorSpace, SkinLine line) {
    const int lo = indColorSpace == 0 ? cs.REC709_HSKIN_MIN : cs.LAB_HSKIN_MIN;
    const int hi = indColorSpace == 0 ? cs.REC709_HSKIN_MAX : cs.LAB_HSKIN_MAX;
    switch (line) {
        case SkinLine::upper:
            return hi;
        case SkinLine::lower:
            return lo;
        case SkinLine::middle:
            break;
    }
    return (static_cast<double>(lo) + static_cast<double>(hi)) / 2.0;
}

// Saturation circle radius in whole pixels.
int circleRadius(const Loupe& L, double sat) {
    const auto& s = L.st;
    return truncSaturated(traceFactor(s.views.INDCOLORSPACE) * sat * s.views.RESIZEF *
                          s.form.RESIZEF2);
}

void drawSaturationCircle(Loupe& L, double sat) {
    const ScopePixel c = scopeCentre(L);
    const double r = circleRadius(L, sat);
    L.st.bmp.BMP8.EllipseAntialias(c.x, c.y, r, r, kCircleColour, 1.0);
}

// An outline of 2 * half pixels square around the trace point of (u, v).
void drawBox(Loupe& L, double u, double v, int half, TBGRAPixel colour) {
    const ScopePixel p = tracePoint(L, u, v);
    L.st.bmp.BMP8.Rectangle(p.x - half, p.y - half, p.x + half, p.y + half, colour, dmLinearBlend);
}

}  // namespace

double traceFactor(int indColorSpace) {
    if (indColorSpace == 0) {
        return 1.0;
    }
    return indColorSpace == 1 ? 1.1 : 1.45;
}

ScopePixel tracePoint(const Loupe& L, double u, double v) {
    const auto& s = L.st;
    const double angle = scopeRotation(L);
    const double t = traceFactor(s.views.INDCOLORSPACE);
    const double zoom = s.views.RESIZEF;
    const double k = s.form.RESIZEF2;
    const ScopePixel c = scopeCentre(L);
    return {c.x + truncSaturated(t * CH2Tr(angle, u, v) * zoom * k),
            c.y - truncSaturated(t * CH3Tr(angle, u, v) * zoom * k)};
}

void DrawVScope1(Loupe& L, double CB_709, double CR_709, int INDICATOR) {
    const auto& s = L.st;
    const bool blackBackground = s.views.BACKCOLORVSCOPE == 0;
    TBGRAPixel colour;
    if (INDICATOR == 0) {
        // On a grey background white squares would vanish: use the sample's own colour.
        colour = blackBackground
                     ? BGRA(255, 255, 255, 127)
                     : BGRA(s.sample.MOUSERED, s.sample.MOUSEGREEN, s.sample.MOUSEBLUE, 127);
    } else if (INDICATOR == 1) {
        colour = blackBackground ? BGRA(0, 128, 255, 200) : BGRA(255, 255, 255, 200);
    } else {
        return;
    }
    const ScopePixel p = tracePoint(L, CB_709, CR_709);
    L.st.bmp.BMP8.FillRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, colour, dmLinearBlend);
}

void DrawVScope2(Loupe& L, double CB_CURX, double CR_CURX, double SAT_CURX, double CB_CURX2,
                 double CR_CURX2, double SAT_CURX2) {
    auto& s = L.st;
    BGRABitmap& bmp = s.bmp.BMP8;
    bmp.setFontName("Arial");
    bmp.SetFontFullHeight(kLabelFullHeight);
    bmp.TextOut(s.form.IMAGE8W - kLabelInset, s.form.IMAGE8H - kLabelInset,
                "x" + std::to_string(s.views.RESIZEF), s.trace.COLORLUM);
    drawSaturationCircle(L, SAT_CURX);
    drawSaturationCircle(L, SAT_CURX2);
    drawBox(L, CB_CURX2, CR_CURX2, 5, kPoint2Colour);
    drawBox(L, CB_CURX, CR_CURX, 7, kPoint1Colour);
}

void DrawVScope3(Loupe& L, double CB_CUR, double CR_CUR) {
    drawBox(L, CB_CUR, CR_CUR, 4, kAverageColour);
}

void DrawVScope4(Loupe& L, TColorSpace CSPACE) {
    auto& s = L.st;
    const int model = s.views.INDCOLORSPACE;
    const double angle = scopeRotation(L);
    const double zoom = s.views.RESIZEF;
    const double k = s.form.RESIZEF2;
    const ScopePixel c = scopeCentre(L);
    for (const SkinLineStyle& style : kSkinLines) {
        CSPACE.INIT();
        const double hue = skinAngle(CSPACE, model, style.line);
        if (model == 0) {
            CSPACE.REC709_C = kSkinLengthRec709;
            CSPACE.REC709_H = hue;
            CSPACE.CALCYCHTOYCBCR();
        } else {
            CSPACE.LAB_C = kSkinLengthCie;
            CSPACE.LAB_H = hue;
            CSPACE.CALCLCHTOLAB();
        }
        CSPACE.ROTATIONTRANSCH23(angle);
        // No trace factor here, and the end shifted one pixel right and down.
        const int xe = c.x + truncSaturated(zoom * CSPACE.CH2 * k) + 1;
        const int ye = c.y - truncSaturated(zoom * CSPACE.CH3 * k) + 1;
        s.bmp.BMP8.DrawLine(c.x, c.y, xe, ye, style.colour, true);
    }
}

}  // namespace hueloupe
