// Start-up, timers and the close behaviour of the main window.
#pragma once

#include <cstdint>

namespace hueloupe {

struct Loupe;

// Key state as the poll sees it: -128 / -127 down (untoggled / toggled), 0 / 1 up.
using KeyState = std::int16_t;

// Builds the initial state for a screen of the given size (the capture size) and a work area
// whose right/bottom edges are given.
void FormCreate(Loupe& L, int screenWidth, int screenHeight);
// The key poll that follows every sampling pass of Timer1.
void pollKeys(Loupe& L, KeyState q, KeyState w);
// Splash tick: hide the splash and switch to multi-patch mode.
void Timer2Timer(Loupe& L);
// Overlay fade tick: restore the overlay's opacity.
void Timer3Timer(Loupe& L);
// Close request: returns whether the window may close (otherwise it folds).
bool FormCloseQuery(Loupe& L);
void FormClose(Loupe& L);

}  // namespace hueloupe
