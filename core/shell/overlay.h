// The overlay window that holds the vectorscope.
#pragma once

namespace hueloupe {

struct Loupe;

// Middle button on the readouts: open the overlay as a square of the main window's height
// (plus its level strip). The first opening of a run centres it on the main window, on the
// monitor the main window is on; later openings keep the place the user left it at.
void openOverlay(Loupe& L);
// Overlay activated: the vectorscope at its top-left corner, shown.
void onOverlayActivate(Loupe& L);
// Resize rule: width = height + 26, the scope geometry follows.
void onOverlayResize(Loupe& L);
void onOverlayClose(Loupe& L);

}  // namespace hueloupe
