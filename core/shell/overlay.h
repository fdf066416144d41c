// The overlay window that holds the vectorscope.
#pragma once

#include "core/model/desktop.h"
#include "core/model/window_model.h"
#include "core/scope/scope_view.h"

namespace hueloupe {

// The overlay's first place, on the monitor the main window is on: docked right of the main
// window (16 pixels between them, top edges aligned) when it fits there in that monitor's work
// area; else docked left of it; else below it (32 pixels between them, left edges aligned);
// else above it. Docked, it covers none of the main window's readouts, and a move of either
// window keeps the docking (the snap rules place it there again). When none of the four fits,
// it is centred on the main window and moved just enough to lie on the main window's monitor.
void placeBesideMainWindow(TopLevelWindow& overlay, const TopLevelWindow& mainWindow,
                           const Desktop& desktop);

// Overlay activated: the vectorscope shown (the layout puts it at the scope window's top-left
// corner once the window opened).
void onOverlayActivate(WindowModel& ui);
// Resize rule: width = height + 26, the scope geometry follows and its graticule is drawn again.
void onOverlayResize(WindowModel& ui, ScopeView& scope, ColourModel colourModel);
// A resize the platform reported (the user dragged the border, or the window took the size the
// model asked for): the resize rule, then the keep-on-screen rule of a window the program grew
// (keepGrownWindowOnScreen) for the width the rule gave it. laidOutWidth is the width the window
// had before. A window that fitted on its monitor therefore still fits when the rule widens it;
// the height is the user's and is left as dragged.
void onOverlayResized(WindowModel& ui, ScopeView& scope, ColourModel colourModel, int laidOutWidth);
void onOverlayClose(WindowModel& ui);

}  // namespace hueloupe
