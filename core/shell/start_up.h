// The main window's start geometry, the overlay fade timer and the close behaviour of the main
// window (start-up itself, the key poll and the splash timer are the shell's: shell.h).
#pragma once

#include "core/model/input.h"
#include "core/model/window_model.h"
#include "core/scope/scope_view.h"

namespace hueloupe {

// Main window constraints and start geometry.
inline constexpr int kMainMaxWidth = 1920;
inline constexpr int kMainMinWidth = 200;
inline constexpr int kMainStartWidth = 285;
inline constexpr int kMainStartHeight = 365;
inline constexpr int kMainStartLeft = 880;
inline constexpr int kMainStartTop = 300;
// Height of the folded main window.
inline constexpr int kFoldedHeight = 23;

// Overlay fade tick: restore the overlay's opacity.
void endOverlayFade(WindowModel& ui, const ScopeView& scope);
// Close request: returns whether the window may close (otherwise it is refused or folds).
bool onCloseRequest(WindowModel& ui);
void onMainWindowClose(WindowModel& ui);

}  // namespace hueloupe
