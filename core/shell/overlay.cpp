// The overlay window: opening it with the vectorscope inside, its place when first opened, its
// resize rule and its close.
#include "core/shell/overlay.h"

#include <array>
#include <cmath>

#include "core/colour/model_names.h"
#include "core/sampling/loupe.h"
#include "core/scope/graticule.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/shell.h"

namespace hueloupe {

namespace {

// The level strip of the sample bars stands left of the scope square.
constexpr int kLevelStripWidth = 26;
// The graticule is designed for a 300-pixel square.
constexpr double kScopeDesignSize = 300.0;

// The part of a monitor a window may take: its work area, or the whole monitor when the
// platform reports none.
DesktopRect usableArea(const Monitor& m) {
    return m.workArea.width > 0 && m.workArea.height > 0 ? m.workArea : m.geometry;
}

bool liesInside(const TopLevelWindow& w, const DesktopRect& area) {
    return w.left >= area.left && w.top >= area.top &&
           static_cast<long long>(w.left) + w.width <= area.right() &&
           static_cast<long long>(w.top) + w.height <= area.bottom();
}

}  // namespace

void placeBesideMainWindow(TopLevelWindow& overlay, const TopLevelWindow& mainWindow,
                           const Desktop& desktop) {
    TopLevelWindow& o = overlay;
    const TopLevelWindow& m = mainWindow;
    const Monitor* screen = monitorOf(desktop, m);
    if (screen != nullptr) {
        // The docking places of the snap rules, in the order they are tried.
        struct Place {
            int left, top;
        };
        const std::array<Place, 4> places = {{
            {m.left + m.width + kSnapGapHorizontal, m.top},    // right
            {m.left - (o.width + kSnapGapHorizontal), m.top},  // left
            {m.left, m.top + m.height + kSnapGapVertical},     // below
            {m.left, m.top - (o.height + kSnapGapVertical)},   // above
        }};
        const DesktopRect area = usableArea(*screen);
        for (const Place& p : places) {
            TopLevelWindow candidate = o;
            candidate.left = p.left;
            candidate.top = p.top;
            if (liesInside(candidate, area)) {
                o.left = p.left;
                o.top = p.top;
                return;
            }
        }
    }
    // No room beside it: centred on the main window, on the main window's monitor.
    o.left = m.left + (m.width - o.width) / 2;
    o.top = m.top + (m.height - o.height) / 2;
    if (screen != nullptr) {
        fitWindowOnScreen(o, Desktop{{*screen}});
    }
}

void Shell::openOverlay() {
    auto& ui = L_.ui;
    ui.overlayOpen = true;
    ui.overlayWindow.visible = true;
    ui.scopeInOverlay = true;
    // The rotation control is hidden while it lives in the main window; in the overlay it is
    // the user's way to turn the scope.
    ui.scopeRotationControl.visible = true;
    setCaptions(ui, modelNames(L_.st.views.colourModel).model, L_.display.shown());
    ui.overlayWindow.height = ui.mainWindow.height;
    ui.overlayWindow.width = ui.mainWindow.height;
    onOverlayResize(ui, L_.scope, L_.st.views.colourModel);
    if (ui.overlayPlacedOnOpen) {
        placeBesideMainWindow(ui.overlayWindow, ui.mainWindow, ui.desktop);
        ui.overlayPlacedOnOpen = false;
    } else {
        // Where it was left, at the main window's height now: kept on its monitor, as a window
        // opening at its stored place is.
        fitWindowOnScreen(ui.overlayWindow, ui.desktop);
    }
    // Showing a window activates it; the scope must not depend on the window manager
    // granting that, so the activation's effect is applied here as well.
    onOverlayActivate(ui);
}

void onOverlayActivate(WindowModel& ui) {
    ui.scopeView.visible = true;
}

void onOverlayResize(WindowModel& ui, ScopeView& scope, ColourModel colourModel) {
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

void onOverlayResized(WindowModel& ui, ScopeView& scope, ColourModel colourModel,
                      int laidOutWidth) {
    onOverlayResize(ui, scope, colourModel);
    TopLevelWindow& o = ui.overlayWindow;
    keepGrownWindowOnScreen(o, laidOutWidth, o.height, ui.desktop);
}

void onOverlayClose(WindowModel& ui) {
    ui.overlayOpen = false;
    ui.overlayWindow.visible = false;
}

}  // namespace hueloupe
