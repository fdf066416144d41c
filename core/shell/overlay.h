// The overlay window that holds the vectorscope.
#pragma once

#include "core/model/scope_view.h"
#include "core/model/window_model.h"

namespace hueloupe {

struct Loupe;

// Middle button on the readouts: open the overlay as a square of the main window's height
// (plus its level strip). The first opening of a run centres it on the main window, on the
// monitor the main window is on; later openings keep the place the user left it at.
void openOverlay(Loupe& L);
// Overlay activated: the vectorscope at its top-left corner, shown.
void onOverlayActivate(WindowModel& ui);
// Resize rule: width = height + 26, the scope geometry follows and its graticule is drawn again.
void onOverlayResize(WindowModel& ui, ScopeView& scope, int colourModel);
void onOverlayClose(WindowModel& ui);

}  // namespace hueloupe
