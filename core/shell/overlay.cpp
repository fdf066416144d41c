// The overlay window: opening it with the vectorscope inside, its resize rule and its close.
#include "core/shell/overlay.h"

#include <cmath>

#include "core/model/loupe.h"
#include "core/scope/graticule.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"

namespace hueloupe {

namespace {

// The level strip of the sample bars stands left of the scope square.
constexpr int kLevelStripWidth = 26;
// The graticule is designed for a 300-pixel square.
constexpr double kScopeDesignSize = 300.0;

// The overlay's first place in a run: centred on the main window, then moved onto the monitor
// the main window is on wherever it would stick out of it.
void centreOnMainWindow(WindowModel& ui) {
    TopLevelWindow& o = ui.overlayWindow;
    const TopLevelWindow& m = ui.mainWindow;
    o.left = m.left + (m.width - o.width) / 2;
    o.top = m.top + (m.height - o.height) / 2;
    if (const Monitor* screen = monitorOf(ui.desktop, m)) {
        fitWindowOnScreen(o, Desktop{{*screen}});
    }
}

}  // namespace

void openOverlay(Loupe& L) {
    auto& ui = L.ui;
    ui.overlayOpen = true;
    ui.overlayWindow.visible = true;
    ui.scopeInOverlay = true;
    ui.scopeRotationControl.left = 20;
    ui.scopeRotationControl.top = 20;
    // The rotation control is hidden while it lives in the main window; in the overlay it is
    // the user's way to turn the scope.
    ui.scopeRotationControl.visible = true;
    setCaptions(ui, L.st.colours.sampleRecord.modelName, L.display.shown());
    ui.overlayWindow.height = ui.mainWindow.height;
    ui.overlayWindow.width = ui.mainWindow.height;
    onOverlayResize(ui, L.scope, L.st.views.colourModel);
    if (ui.overlayCentredOnOpen) {
        centreOnMainWindow(ui);
        ui.overlayCentredOnOpen = false;
    }
    // Showing a window activates it; the scope must not depend on the window manager
    // granting that, so the activation's effect is applied here as well.
    onOverlayActivate(ui);
}

void onOverlayActivate(WindowModel& ui) {
    ui.scopeView.left = 0;
    ui.scopeView.top = 0;
    ui.scopeView.visible = true;
}

void onOverlayResize(WindowModel& ui, ScopeView& scope, int colourModel) {
    const int h = ui.overlayWindow.height;
    ui.overlayWindow.width = h + kLevelStripWidth;
    scope.width = ui.overlayWindow.width;
    scope.height = h;
    ui.scopeView.width = ui.overlayWindow.width;
    ui.scopeView.height = h;
    scope.centreRow = static_cast<int>(std::trunc(h / 2.0));
    scope.scale = h / kScopeDesignSize;
    drawGraticule(scope, {colourModel, scopeRotation(ui)});
}

void onOverlayClose(WindowModel& ui) {
    ui.overlayOpen = false;
    ui.overlayWindow.visible = false;
}

}  // namespace hueloupe
