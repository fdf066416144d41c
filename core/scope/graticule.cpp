// The vectorscope graticule: a grey background, the 8-bit RGB gamut outline with every dot in its
// own colour and six faint target lines to the primaries and secondaries, drawn into
// graticulePicture; and the mouse gestures on the scope image that turn it, zoom the traces, fade
// the overlay and set the background grey.
#include "core/scope/graticule.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/model/loupe.h"
#include "core/raster/pixel_rounding.h"

namespace hueloupe {

namespace {

struct Target {
    double u;
    double v;
};
using TargetSet = std::array<Target, 6>;

// Full-intensity primaries and secondaries rounded to whole numbers, in the units of channelChromaX
// and channelChromaY of each model: red, green, blue, cyan, magenta, yellow.
constexpr std::array<TargetSet, 3> kTargets = {{
    {{{-30, 130}, {-100, -118}, {130, -12}, {30, -130}, {100, 118}, {-130, 12}}},  // Cb, Cr
    {{{80, 67}, {-86, 83}, {79, -108}, {-48, -14}, {98, -61}, {-22, 94}}},         // a*, b*
    {{{68, 57}, {-58, 55}, {57, -78}, {-46, -13}, {75, -46}, {-15, 68}}},  // S cos h, S sin h
}};

constexpr BgraPixel kTargetLineColour = BGRA(255, 255, 255, 96);

// A left click closer than this to the centre, in both directions, fades the overlay.
constexpr int kFadeDistance = 20;

const TargetSet& targetsOf(int modelIndex) {
    return kTargets[modelIndex == 0 ? 0 : (modelIndex == 1 ? 1 : 2)];
}

void drawGamutOutline(Loupe& L) {
    auto& s = L.st;
    ColourReading& scratch = s.colours.graticuleRecord;
    BgraBitmap& bmp = s.bmp.graticulePicture;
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
    const double f = graticuleFactor(s.views.colourModel);
    const double k = s.form.scopeScale;
    const double angle = scopeRotation(L);
    const ScopePixel c = scopeCentre(L);
    for (const Target t : targetsOf(s.views.colourModel)) {
        const int x = c.x + truncPixel(rotatedChromaX(angle, t.u, t.v) * f * k);
        const int y = c.y - truncPixel(rotatedChromaY(angle, t.u, t.v) * f * k);
        s.bmp.graticulePicture.DrawLine(x, y, c.x, c.y, kTargetLineColour, true);
    }
}

// Trunc(num / h) with the drag values' scale; h > 0.
int dragValue(double num, int h) {
    return truncPixel(num / static_cast<double>(h));
}

}  // namespace

ScopePixel scopeCentre(const Loupe& L) {
    const int mid = L.st.form.scopeCentreRow;
    return {mid + 26, mid};
}

double scopeRotation(const Loupe& L) {
    return static_cast<double>(L.ui.scopeRotationControl.position);
}

double graticuleFactor(int modelIndex) {
    if (modelIndex == 0) {
        return 1.02;
    }
    return modelIndex == 1 ? 1.12 : 1.47;
}

ScopePixel gamutDotCorner(const Loupe& L, ColourReading& scratch, Rgb8 c) {
    const auto& s = L.st;
    scratch.red = c.r;
    scratch.green = c.g;
    scratch.blue = c.b;
    convertRgb(scratch, s.views.colourModel);
    scratch.rotateChromaChannels(scopeRotation(L));
    const double f = graticuleFactor(s.views.colourModel);
    const double k = s.form.scopeScale;
    const ScopePixel centre = scopeCentre(L);
    return {centre.x + truncPixel(f * scratch.channelChromaX * k),
            centre.y - truncPixel(f * scratch.channelChromaY * k)};
}

void startScopePicture(Loupe& L) {
    auto& s = L.st;
    if (scopeShown(L.ui)) {
        s.bmp.scopePicture.Assign(s.bmp.graticulePicture);  // takes the graticule's size and pixels
    } else {
        s.bmp.scopePicture.recreate(0, 0, BGRA(0, 0, 0));
    }
    L.ui.scopeView.width = s.form.scopeWidth;
    L.ui.scopeView.height = s.form.scopeHeight;
}

void drawGraticule(Loupe& L) {
    auto& s = L.st;
    const int g = s.views.scopeBackgroundGrey & 0xFF;
    s.bmp.graticulePicture.recreate(s.form.scopeWidth, s.form.scopeHeight, BGRA(g, g, g, 255));
    drawGamutOutline(L);
    // A scope without height (centre row 0) has no room for the target lines.
    if (s.form.scopeCentreRow > 0) {
        drawTargetLines(L);
    }
}

void onScopeRotationChanging(Loupe& L, int newPosition) {
    L.ui.scopeRotationControl.position = std::clamp(newPosition, kRotationMin, kRotationMax);
    drawGraticule(L);
}

void onScopeDoubleClick(Loupe& L) {
    int& zoom = L.st.views.scopeZoom;
    zoom = (zoom >= 1 && zoom < 4) ? zoom + 1 : 1;
}

void onScopePress(Loupe& L, const MouseInput& m) {
    auto& overlayWindow = L.ui.overlayWindow;
    if (m.left) {
        const ScopePixel c = scopeCentre(L);
        const std::int64_t dx = std::llabs(static_cast<std::int64_t>(c.x) - m.x);
        const std::int64_t dy = std::llabs(static_cast<std::int64_t>(c.y) - m.y);
        if (dx < kFadeDistance && dy < kFadeDistance) {
            // Look through the overlay until the fade timer restores overlayOpacity.
            overlayWindow.alphaBlend = true;
            overlayWindow.alphaBlendValue = 0;
            L.ui.fadeTimerOn = true;
        } else if (m.y < c.y) {
            L.st.views.overlayOpacity = 255;
            overlayWindow.alphaBlendValue = 255;
        }
    }
    if (m.right) {
        int& rotation = L.ui.scopeRotationControl.position;
        if (L.st.views.colourModel == 0) {
            rotation = 0;
        } else {
            rotation = rotation == 0 ? kCieRotation : 0;
        }
        drawGraticule(L);
    }
}

void onScopeMove(Loupe& L, const MouseInput& m) {
    const int h = L.ui.overlayWindow.height;
    if (!m.left || h <= 0) {
        return;
    }
    const double y = m.y;
    if (m.shift) {
        L.ui.scopeRotationControl.position = dragValue(360.0 * y, h);
        drawGraticule(L);
    }
    if (m.ctrl) {
        L.ui.overlayWindow.alphaBlend = true;
        const int v = dragValue(360.0 * y, h);
        if (v > 50 && v <= 255) {
            L.st.views.overlayOpacity = v;
            L.ui.overlayWindow.alphaBlendValue = v;
        }
    }
    if (m.alt) {
        // Both truncations toward zero: a drag just past level 255 still gives grey 0.
        const int g = truncPixel(255.0 - 260.0 * y / static_cast<double>(h));
        if (g >= 0 && dragValue(260.0 * y, h) >= 0) {
            L.st.views.scopeBackgroundGrey = g;
            drawGraticule(L);
        }
    }
}

}  // namespace hueloupe
