// The vectorscope graticule: a grey background, the 8-bit RGB gamut outline with every dot in its
// own colour and six faint target lines to the primaries and secondaries, drawn into
// graticulePicture; and the mouse gestures on the scope image that turn it, zoom the traces, fade
// the overlay and set the background grey.
#include "core/scope/graticule.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/colour/colour_helpers.h"
#include "core/colour/model_channels.h"
#include "core/raster/pixel_rounding.h"
#include "core/scope/scope_targets.h"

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

const TargetSet& targetsOf(ColourModel model) {
    return kTargets[modelSlot(model)];
}

void drawGamutOutline(ScopeView& scope, ScopeAxes axes) {
    BgraBitmap& bmp = scope.graticulePicture;
    for (int i = 0; i <= 255; ++i) {
        for (const Rgb8 c : cubeEdgeColours(i)) {
            const ScopePixel p = gamutDotCorner(scope, axes, c);
            bmp.FillRect(p.x - 1, p.y - 1, p.x + 1, p.y + 1, BGRA(c.r, c.g, c.b, 255),
                         dmLinearBlend);
        }
    }
}

void drawTargetLines(ScopeView& scope, ScopeAxes axes) {
    const double f = graticuleFactor(axes.model);
    const double k = scope.scale;
    const double angle = axes.rotation;
    const ScopePixel c = scopeCentre(scope);
    for (const Target t : targetsOf(axes.model)) {
        const int x = c.x + truncPixel(rotatedChromaX(angle, t.u, t.v) * f * k);
        const int y = c.y - truncPixel(rotatedChromaY(angle, t.u, t.v) * f * k);
        scope.graticulePicture.DrawLine(x, y, c.x, c.y, kTargetLineColour, true);
    }
}

// Trunc(num / h) with the drag values' scale; h > 0.
int dragValue(double num, int h) {
    return truncPixel(num / static_cast<double>(h));
}

}  // namespace

ScopePixel scopeCentre(const ScopeView& scope) {
    const int mid = scope.centreRow;
    return {mid + 26, mid};
}

double graticuleFactor(ColourModel model) {
    switch (model) {
        case ColourModel::Ych:
            return 1.02;
        case ColourModel::Lch:
            return 1.12;
        case ColourModel::Lsh:
            break;
    }
    return 1.47;
}

ScopePixel gamutDotCorner(const ScopeView& scope, ScopeAxes axes, Rgb8 c) {
    const ModelChannels channels = channelsOf(c, axes.model);
    const double x = rotatedChromaX(axes.rotation, channels.chromaX, channels.chromaY);
    const double y = rotatedChromaY(axes.rotation, channels.chromaX, channels.chromaY);
    const double f = graticuleFactor(axes.model);
    const double k = scope.scale;
    const ScopePixel centre = scopeCentre(scope);
    return {centre.x + truncPixel(f * x * k), centre.y - truncPixel(f * y * k)};
}

void startScopePicture(ScopeView& scope, bool shown, ImageControl& scopeControl) {
    if (shown) {
        scope.picture.Assign(scope.graticulePicture);  // takes the graticule's size and pixels
    } else {
        scope.picture.recreate(0, 0, BGRA(0, 0, 0));
    }
    scopeControl.width = scope.width;
    scopeControl.height = scope.height;
}

void drawGraticule(ScopeView& scope, ScopeAxes axes) {
    const int g = scope.backgroundGrey & 0xFF;
    scope.graticulePicture.recreate(scope.width, scope.height, BGRA(g, g, g, 255));
    drawGamutOutline(scope, axes);
    // A scope without height (centre row 0) has no room for the target lines.
    if (scope.centreRow > 0) {
        drawTargetLines(scope, axes);
    }
    if (scope.targetsShown) {
        drawScopeTargets(scope, axes);
    }
}

void onScopeRotationChanging(ScopeView& scope, Control& rotationControl, ColourModel model,
                             int newPosition) {
    rotationControl.position = std::clamp(newPosition, kRotationMin, kRotationMax);
    drawGraticule(scope, {model, static_cast<double>(rotationControl.position)});
}

void onScopePress(ScopeView& scope, WindowModel& ui, ColourModel model, const MouseInput& m) {
    auto& overlayWindow = ui.overlayWindow;
    if (m.left) {
        const ScopePixel c = scopeCentre(scope);
        const std::int64_t dx = std::llabs(static_cast<std::int64_t>(c.x) - m.x);
        const std::int64_t dy = std::llabs(static_cast<std::int64_t>(c.y) - m.y);
        if (dx < kFadeDistance && dy < kFadeDistance) {
            // Look through the overlay until the fade timer restores overlayOpacity.
            overlayWindow.alphaBlend = true;
            overlayWindow.alphaBlendValue = 0;
            ui.fadeTimerOn = true;
        } else if (m.y < c.y) {
            scope.overlayOpacity = 255;
            overlayWindow.alphaBlendValue = 255;
        }
    }
    if (m.middle) {
        scope.targetsShown = !scope.targetsShown;
        drawGraticule(scope, {model, scopeRotation(ui)});
    }
    if (m.right) {
        int& rotation = ui.scopeRotationControl.position;
        if (model == ColourModel::Ych) {
            rotation = 0;
        } else {
            rotation = rotation == 0 ? kCieRotation : 0;
        }
        drawGraticule(scope, {model, scopeRotation(ui)});
    }
}

void onScopeMove(ScopeView& scope, WindowModel& ui, ColourModel model, const MouseInput& m) {
    const int h = ui.overlayWindow.height;
    if (!m.left || h <= 0) {
        return;
    }
    const double y = m.y;
    if (m.shift) {
        ui.scopeRotationControl.position = dragValue(360.0 * y, h);
        drawGraticule(scope, {model, scopeRotation(ui)});
    }
    if (m.ctrl) {
        ui.overlayWindow.alphaBlend = true;
        const int v = dragValue(360.0 * y, h);
        if (v > 50 && v <= 255) {
            scope.overlayOpacity = v;
            ui.overlayWindow.alphaBlendValue = v;
        }
    }
    if (m.alt) {
        // Both truncations toward zero: a drag just past level 255 still gives grey 0.
        const int g = truncPixel(255.0 - 260.0 * y / static_cast<double>(h));
        if (g >= 0 && dragValue(260.0 * y, h) >= 0) {
            scope.backgroundGrey = g;
            drawGraticule(scope, {model, scopeRotation(ui)});
        }
    }
}

}  // namespace hueloupe
