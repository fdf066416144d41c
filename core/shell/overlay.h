// The overlay window that holds the vectorscope.
#pragma once

namespace hueloupe {

struct Loupe;

// Middle button on the readouts: open the overlay.
void openOverlay(Loupe& L);
// Resize rule: width = height + 26, scope geometry follows.
void Form3Resize(Loupe& L);
void Form3Close(Loupe& L);

}  // namespace hueloupe
