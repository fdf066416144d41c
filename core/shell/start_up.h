// Start-up, timers and the close behaviour of the main window.
#pragma once

#include "core/model/input.h"
#include "core/model/scope_view.h"
#include "core/model/window_model.h"

namespace hueloupe {

struct Loupe;

// Main window constraints and start geometry.
inline constexpr int kMainMaxWidth = 1920;
inline constexpr int kMainMinWidth = 200;
inline constexpr int kMainStartWidth = 285;
inline constexpr int kMainStartHeight = 365;
inline constexpr int kMainStartLeft = 880;
inline constexpr int kMainStartTop = 300;
// Height of the folded main window.
inline constexpr int kFoldedHeight = 23;

// Builds the initial state of both windows and every control for a screen of the given size,
// which is also the capture size. The main window opens at (880, 300), moved left and up as
// far as needed to keep it on a smaller screen.
void startUp(Loupe& L, int screenWidth, int screenHeight);
// The key poll that follows every sampling pass of the tick.
void pollKeys(Loupe& L, KeyState q, KeyState w);
// Splash tick: hide the splash and switch to multi-patch mode.
void endSplash(Loupe& L);
// Overlay fade tick: restore the overlay's opacity.
void endOverlayFade(WindowModel& ui, const ScopeView& scope);
// Close request: returns whether the window may close (otherwise it is refused or folds).
bool onCloseRequest(WindowModel& ui);
void onMainWindowClose(WindowModel& ui);

}  // namespace hueloupe
