// The overlay window: opening it with the vectorscope inside, its resize rule and its close.
#include "core/shell/overlay.h"

#include <cmath>

#include "core/loupe.h"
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
    FormModel& o = ui.form3;
    const FormModel& m = ui.form1;
    o.left = m.left + (m.width - o.width) / 2;
    o.top = m.top + (m.height - o.height) / 2;
    if (const Monitor* screen = monitorOf(ui.desktop, m)) {
        fitWindowOnScreen(o, Desktop{{*screen}});
    }
}

}  // namespace

void openOverlay(Loupe& L) {
    auto& ui = L.ui;
    L.st.form.BOOLFORM3ACTIVE = true;
    ui.form3.visible = true;
    ui.scopeInOverlay = true;
    ui.UpDown1.left = 20;
    ui.UpDown1.top = 20;
    // The rotation control is hidden while it lives in the main window; in the overlay it is
    // the user's way to turn the scope.
    ui.UpDown1.visible = true;
    setCaptions(L);
    ui.form3.height = ui.form1.height;
    ui.form3.width = ui.form1.height;
    Form3Resize(L);
    if (ui.overlayCentredOnOpen) {
        centreOnMainWindow(ui);
        ui.overlayCentredOnOpen = false;
    }
    // Showing a window activates it; the scope must not depend on the window manager
    // granting that, so the activation's effect is applied here as well.
    Form3Activate(L);
}

void Form3Activate(Loupe& L) {
    L.ui.Image8.left = 0;
    L.ui.Image8.top = 0;
    L.ui.Image8.visible = true;
}

void Form3Resize(Loupe& L) {
    auto& ui = L.ui;
    auto& f = L.st.form;
    const int h = ui.form3.height;
    ui.form3.width = h + kLevelStripWidth;
    f.IMAGE8W = ui.form3.width;
    f.IMAGE8H = h;
    ui.Image8.width = ui.form3.width;
    ui.Image8.height = h;
    f.VSCOPEMIDPOS = static_cast<int>(std::trunc(h / 2.0));
    f.RESIZEF2 = h / kScopeDesignSize;
    ShowBackground_VecScope(L);
}

void Form3Close(Loupe& L) {
    L.st.form.BOOLFORM3ACTIVE = false;
    L.ui.form3.visible = false;
}

}  // namespace hueloupe
