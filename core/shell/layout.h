// Window layout, snapping of the two windows, folding and unfolding.
#pragma once

#include "core/colour/colour_model.h"
#include "core/layout/control_placement.h"
#include "core/model/desktop.h"
#include "core/model/strip_views.h"
#include "core/model/window_model.h"

namespace hueloupe {

// Snap distances in pixels.
inline constexpr int kSnapCatch = 30;
inline constexpr int kSnapGapVertical = 32;
inline constexpr int kSnapGapHorizontal = 16;

// Sizes the pictures that follow the main window for its current size (windowPictureSizes) and
// draws the strips again at theirs. Run after every resize of the main window.
void onMainWindowResize(WindowModel& ui, ControlPlacement& placement, StripViews& strips,
                        ColourModel model);

// Draws both hue strips again in the current colour model (drawHueStrips); the scaled strip then
// stands one pixel right of a visible zone strip, or at the window's left edge.
void redrawHueStrips(StripViews& strips, WindowModel& ui, ControlPlacement& placement,
                     ColourModel model, int tallStripHeight);

// Snap rules after a move of window m, o being the other window (whether shown or not).
// The first of the four docking rules that matches ends the snap; otherwise the six screen
// edge rules run one after the other. A window that comes within 30 pixels of the screen's
// bottom or right edge is kept on the screen, flush with that edge.
//
// "The screen" is the monitor the window is on where it was dropped (monitorOf): its edges and
// its work area's bottom edge, in desktop coordinates. The edge rules therefore never pull a
// window from one monitor onto another.
//
// Avoiding an endless move loop: a snapped position snaps to itself (the docking rules and
// the edge rules each place the window where their own test holds again with the same
// result), so a move handler moves the window only when snapWindow changed the reported
// position, and ignores the move notifications its own move causes (a guard flag set around
// the move). The guard matters only for windows about as large as the screen, where an edge
// rule can hand the window to another rule on a second pass.
void snapWindow(TopLevelWindow& m, const TopLevelWindow& o, const Desktop& desktop);
// The move handlers of the two windows (the model holds the position the platform reported).
// A move of the overlay ends its centring on the main window.
void onMainWindowMove(WindowModel& ui);
void onOverlayMove(WindowModel& ui);

// A window opening at its stored position (the design places the main window at 880, 300) on
// the monitor it is on, should it stick out of it: moved just enough to lie on that monitor, its
// right edge to the monitor's and its bottom edge to the work area's, never past the monitor's
// left or top edge.
void fitWindowOnScreen(TopLevelWindow& f, const Desktop& desktop);

// After the program itself made a window larger (more points, unfolding, a wider plot): a
// window that fitted on its monitor before still fits, its right edge pulled back to the
// monitor's and its bottom edge to the work area's, never past the left or top edge. A window
// the user parked partly off its monitor stays where it is.
void keepGrownWindowOnScreen(TopLevelWindow& f, int oldWidth, int oldHeight,
                             const Desktop& desktop);

// Unfold the folded main window; the overlay comes back if it is open.
void unfoldMainWindow(WindowModel& ui);
// Right button on the folded bar: narrow it to 100 pixels.
void narrowFoldedBar(WindowModel& ui);

// Size changes of a window within its constraints, as the toolkit applies them.
void setFormWidth(TopLevelWindow& f, int width);
void setFormHeight(TopLevelWindow& f, int height);

}  // namespace hueloupe
