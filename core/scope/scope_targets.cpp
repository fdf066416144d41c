#include "core/scope/scope_targets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/colour/colour_helpers.h"
#include "core/colour/model_channels.h"
#include "core/raster/pixel_rounding.h"
#include "core/scope/graticule.h"

namespace hueloupe {

namespace {

constexpr BgraPixel kTargetGrey = BGRA(255, 255, 255, 96);

// The axes run out to the largest chroma of any 8-bit colour (full green and full magenta),
// in 8-bit levels: 255 * sqrt(0.394^2 + 0.464^2).
constexpr double kAxisLength = 255.0 * 0.6087133972568700;
constexpr double kIAxisDegrees = 123.0;
constexpr double kQAxisDegrees = 33.0;

// Box sizes in scope units (the model's chroma units).
constexpr double kBoxUnits75 = 6.0;
constexpr double kBoxUnits100 = 4.0;

// Where the graticule draws chroma point (u, v) at the scope's rotation and scale.
ScopePixel placed(const ScopeView& scope, ScopeAxes axes, double u, double v) {
    const double k = graticuleFactor(axes.model) * scope.scale;
    const ScopePixel c = scopeCentre(scope);
    return {c.x + truncPixel(rotatedChromaX(axes.rotation, u, v) * k),
            c.y - truncPixel(rotatedChromaY(axes.rotation, u, v) * k)};
}

void drawBox(BgraBitmap& bmp, ScopePixel at, int half) {
    bmp.Rectangle(at.x - half, at.y - half, at.x + half + 1, at.y + half + 1, kTargetGrey);
}

void drawAxis(ScopeView& scope, ScopeAxes axes, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double u = kAxisLength * std::cos(a);
    const double v = kAxisLength * std::sin(a);
    const ScopePixel from = placed(scope, axes, u, v);
    const ScopePixel to = placed(scope, axes, -u, -v);
    scope.graticulePicture.DrawLine(from.x, from.y, to.x, to.y, kTargetGrey, true);
}

}  // namespace

int targetBoxHalfSide(const ScopeView& scope, ScopeAxes axes, int level) {
    const double units = level == kBarLevel100 ? kBoxUnits100 : kBoxUnits75;
    return std::max(2, truncPixel(units * graticuleFactor(axes.model) * scope.scale));
}

void drawScopeTargets(ScopeView& scope, ScopeAxes axes) {
    for (const int level : {kBarLevel75, kBarLevel100}) {
        const int half = targetBoxHalfSide(scope, axes, level);
        for (const Rgb8 bar : barColours(level)) {
            const ModelChannels c = channelsOf(bar, axes.model);
            drawBox(scope.graticulePicture, placed(scope, axes, c.chromaX, c.chromaY), half);
        }
    }
    if (axes.model == ColourModel::Ych) {
        drawAxis(scope, axes, kIAxisDegrees);
        drawAxis(scope, axes, kQAxisDegrees);
    }
}

}  // namespace hueloupe
