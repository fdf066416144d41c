// The vectorscope graticule (graticulePicture) and the mouse gestures on the scope image, together
// with the scope geometry the traces share: the centre pixel, the model factors and the rotation.
//
// A rotated chroma point (u, v) is drawn at (cx + Trunc(k * u), cy - Trunc(k * v)): channelChromaX
// to the right, channelChromaY upwards. The graticule uses k = F * scale with F = 1.02 / 1.12
// / 1.47 by model; the traces use their own factors (traces.h).
#pragma once

#include <array>

#include "core/colour/rgb8.h"
#include "core/model/input.h"
#include "core/model/window_model.h"
#include "core/scope/scope_view.h"

namespace hueloupe {

// Range of the rotation control scopeRotationControl, in degrees (no wrap).
inline constexpr int kRotationMin = 0;
inline constexpr int kRotationMax = 360;
// Right click in the CIE models toggles the rotation between 0 and this angle, which puts CIE
// red and skin tones near their Rec. 709 angles.
inline constexpr int kCieRotation = 281;

// A pixel of the scope's bitmaps, picture and graticulePicture.
struct ScopePixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScopePixel&, const ScopePixel&) = default;
};

// Step i (0..255) along the six edges of the RGB cube that form the gamut hexagon, in drawing
// order: blue-magenta, blue-cyan, red-magenta, red-yellow, green-cyan, green-yellow.
constexpr std::array<Rgb8, 6> cubeEdgeColours(int i) {
    return {{{i, 0, 255}, {0, i, 255}, {255, 0, i}, {255, i, 0}, {0, 255, i}, {i, 255, 0}}};
}

// Centre pixel of the scope: (centreRow + 26, centreRow).
ScopePixel scopeCentre(const ScopeView& scope);
// Rotation of graticule and traces in degrees: the scopeRotationControl position as stored.
inline double scopeRotation(const WindowModel& ui) {
    return static_cast<double>(ui.scopeRotationControl.position);
}
// Graticule factor of a model index: 1.02 (0), 1.12 (1), 1.47 (any other).
double graticuleFactor(ColourModel model);
// Lower-right pixel of the 2 x 2 outline dot of an 8-bit colour at the current model, rotation
// and scale.
ScopePixel gamutDotCorner(const ScopeView& scope, ScopeAxes axes, Rgb8 c);

// Rebuilds graticulePicture (width x height) from the given model and rotation and the view's
// scale and background grey, with the targets while they are shown. Does not touch scopeView: the
// next pass copies graticulePicture into the scope picture and shows that.
void drawGraticule(ScopeView& scope, ScopeAxes axes);
// Starts the frame's scope picture and sizes its control scopeView to the view's width x height.
// While the scope is shown the picture becomes a copy of the graticule; while its window is
// closed or folded nothing shows it, so it is left empty and the traces drawn into it are
// clipped away (the first pass after the window opens starts from the graticule again).
void startScopePicture(ScopeView& scope, bool shown, ImageControl& scopeControl);
// The rotation control was stepped: the position becomes newPosition limited to 0..360 and the
// graticule is rebuilt at the new angle at once.
void onScopeRotationChanging(ScopeView& scope, Control& rotationControl, ColourModel model,
                             int newPosition);
// Left click near the centre fades the overlay until the fade timer fires; in the upper half it
// makes the overlay opaque. Right click resets (Rec. 709) or toggles (CIE) the rotation. Middle
// click switches the targets (core/scope/scope_targets.h) on or off.
void onScopePress(ScopeView& scope, WindowModel& ui, ColourModel model, const MouseInput& m);
// Left-button drags, scaled by the overlay height: Shift turns the scope (Trunc(360 * y / H)
// degrees), Ctrl sets the overlay opacity, Alt the background grey. The Shift rotation is stored
// as computed, even beyond the control's 0..360 range (a drag below the overlay's bottom edge or
// above its top): drawing uses the stored angle, and the ui shows the control's value limited
// to its range; the next arrow step starts from that shown value and is limited again. Without
// an overlay height (H <= 0) a drag has no scale and changes nothing.
void onScopeMove(ScopeView& scope, WindowModel& ui, ColourModel model, const MouseInput& m);

}  // namespace hueloupe
