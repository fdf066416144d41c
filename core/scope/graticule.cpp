// The vectorscope graticule: a grey background, the 8-bit RGB gamut outline with every dot in its
// own colour and six faint target lines to the primaries and secondaries, drawn into BMP9; and
// the mouse gestures on the scope image that turn it, zoom the traces, fade the overlay and set
// the background grey.
#include "core/scope/graticule.h"

#include <cstdint>
#include <cstdlib>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/loupe.h"

namespace hueloupe {

namespace {

struct Target {
    double u;
    double v;
};
using TargetSet = std::array<Target, 6>;

// Full-intensity primaries and secondaries rounded to whole numbers, in the units of CH2 and
// CH3 of each model: red, green, blue, cyan, magenta, yellow.
constexpr std::array<TargetSet, 3> kTargets = {{
    {{{-30, 130}, {-100, -118}, {130, -12}, {30, -130}, {100, 118}, {-130, 12}}},  // Cb, Cr
    {{{80, 67}, {-86, 83}, {79, -108}, {-48, -14}, {98, -61}, {-22, 94}}},         // a*, b*
    {{{68, 57}, {-58, 55}, {57, -78}, {-46, -13}, {75, -46}, {-15, 68}}},  // S cos h, S sin h
}};

constexpr TBGRAPixel kTargetLineColour = BGRA(255, 255, 255, 96);

// A left click closer than this to the centre, in both directions, fades the overlay.
constexpr int kFadeDistance = 20;

const TargetSet& targetsOf(int indColorSpace) {
    return kTargets[indColorSpace == 0 ? 0 : (indColorSpace == 1 ? 1 : 2)];
}

void drawGamutOutline(Loupe& L) {
    auto& s = L.st;
    TColorSpace& scratch = s.colours.COLORSPACE9;
    BGRABitmap& bmp = s.bmp.BMP9;
    for (int i = 0; i <= 255; ++i) {
        for (const Rgb8 c : cubeEdgeColours(i)) {
            const ScopePixel p = gamutDotCorner(L, scratch, c);
            bmp.FillRect(p.x - 1, p.y - 1, p.x + 1, p.y + 1, BGRA(c.r, c.g, c.b, 255),
                         dmLinearBlend);
        }
    }
}

void drawTargetLines(Loupe& L) {
    auto& s = L.st;
    const double f = graticuleFactor(s.views.INDCOLORSPACE);
    const double k = s.form.RESIZEF2;
    const double angle = scopeRotation(L);
    const ScopePixel c = scopeCentre(L);
    for (const Target t : targetsOf(s.views.INDCOLORSPACE)) {
        const int x = c.x + truncSaturated(CH2Tr(angle, t.u, t.v) * f * k);
        const int y = c.y - truncSaturated(CH3Tr(angle, t.u, t.v) * f * k);
        s.bmp.BMP9.DrawLine(x, y, c.x, c.y, kTargetLineColour, true);
    }
}

// Trunc(num / h) with the drag values' scale; h > 0.
int dragValue(double num, int h) {
    return truncSaturated(num / static_cast<double>(h));
}

}  // namespace

ScopePixel scopeCentre(const Loupe& L) {
    const int mid = L.st.form.VSCOPEMIDPOS;
    return {mid + 26, mid};
}

double scopeRotation(const Loupe& L) {
    return static_cast<double>(L.ui.UpDown1.position);
}

double graticuleFactor(int indColorSpace) {
    if (indColorSpace == 0) {
        return 1.02;
    }
    return indColorSpace == 1 ? 1.12 : 1.47;
}

ScopePixel gamutDotCorner(const Loupe& L, TColorSpace& scratch, Rgb8 c) {
    const auto& s = L.st;
    scratch.R = c.r;
    scratch.G = c.g;
    scratch.B = c.b;
    convertRgb(scratch, s.views.INDCOLORSPACE);
    scratch.ROTATIONTRANSCH23(scopeRotation(L));
    const double f = graticuleFactor(s.views.INDCOLORSPACE);
    const double k = s.form.RESIZEF2;
    const ScopePixel centre = scopeCentre(L);
    return {centre.x + truncSaturated(f * scratch.CH2 * k),
            centre.y - truncSaturated(f * scratch.CH3 * k)};
}

void startScopePicture(Loupe& L) {
    auto& s = L.st;
    if (scopeShown(L.ui)) {
        s.bmp.BMP8.Assign(s.bmp.BMP9);  // takes the graticule's size and pixels
    } else {
        s.bmp.BMP8.recreate(0, 0, BGRA(0, 0, 0));
    }
    L.ui.Image8.width = s.form.IMAGE8W;
    L.ui.Image8.height = s.form.IMAGE8H;
}

void ShowBackground_VecScope(Loupe& L) {
    auto& s = L.st;
    const int g = s.views.BACKCOLORVSCOPE & 0xFF;
    s.bmp.BMP9.recreate(s.form.IMAGE8W, s.form.IMAGE8H, BGRA(g, g, g, 255));
    drawGamutOutline(L);
    // A scope without height (centre row 0) has no room for the target lines.
    if (s.form.VSCOPEMIDPOS > 0) {
        drawTargetLines(L);
    }
}

void UpDown1ChangingEx(Loupe& L, int newPosition) {
    L.ui.UpDown1.position = std::clamp(newPosition, kRotationMin, kRotationMax);
    ShowBackground_VecScope(L);
}

void Image8DblClick(Loupe& L) {
    int& zoom = L.st.views.RESIZEF;
    zoom = (zoom >= 1 && zoom < 4) ? zoom + 1 : 1;
}

void Image8MouseDown(Loupe& L, const MouseInput& m) {
    auto& form3 = L.ui.form3;
    if (m.left) {
        const ScopePixel c = scopeCentre(L);
        const std::int64_t dx = std::llabs(static_cast<std::int64_t>(c.x) - m.x);
        const std::int64_t dy = std::llabs(static_cast<std::int64_t>(c.y) - m.y);
        if (dx < kFadeDistance && dy < kFadeDistance) {
            // Look through the overlay until Timer3 restores FORM3ALPHABLENDVALUE.
            form3.alphaBlend = true;
            form3.alphaBlendValue = 0;
            L.ui.Timer3Enabled = true;
        } else if (m.y < c.y) {
            L.st.views.FORM3ALPHABLENDVALUE = 255;
            form3.alphaBlendValue = 255;
        }
    }
    if (m.right) {
        int& rotation = L.ui.UpDown1.position;
        if (L.st.views.INDCOLORSPACE == 0) {
            rotation = 0;
        } else {
            rotation = rotation == 0 ? kCieRotation : 0;
        }
        ShowBackground_VecScope(L);
    }
}

void Image8MouseMove(Loupe& L, const MouseInput& m) {
    const int h = L.ui.form3.height;
    if (!m.left || h <= 0) {
        return;
    }
    const double y = m.y;
    if (m.shift) {
        L.ui.UpDown1.position = dragValue(360.0 * y, h);
        ShowBackground_VecScope(L);
    }
    if (m.ctrl) {
        L.ui.form3.alphaBlend = true;
        const int v = dragValue(360.0 * y, h);
        if (v > 50 && v <= 255) {
            L.st.views.FORM3ALPHABLENDVALUE = v;
            L.ui.form3.alphaBlendValue = v;
        }
    }
    if (m.alt) {
        // Both truncations toward zero: a drag just past level 255 still gives grey 0.
        const int g = truncSaturated(255.0 - 260.0 * y / static_cast<double>(h));
        if (g >= 0 && dragValue(260.0 * y, h) >= 0) {
            L.st.views.BACKCOLORVSCOPE = g;
            ShowBackground_VecScope(L);
        }
    }
}

}  // namespace hueloupe
