// The scripted sequences of a long run of random use: picks at chosen places, lines of chosen
// lengths, and the opening tour that reaches every largest size and every edge case once.
#pragma once

#include <algorithm>
#include <string>

#include "core/layout/main_window_layout.h"
#include "core/sampling/magnifier_view.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "core/soak/soak_run.h"

namespace hueloupe::soak {

// Places a pick at (x, y): the pointer moves there, a pass reads it, "q" stores it.
inline void SoakRun::pickAt(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    runPass();
    notePick();
    act(
        "typed pick", [this] { Shell(L).onMainKeyPress("q"); }, "q");
    act("key up", [this] { onMainKeyRelease(L.st.points); });
}

// A fresh line in line mode whose length is 0, 1, the screen's diagonal, or from the off-screen
// mark to anywhere.
inline void SoakRun::scriptedLine() {
    if (!lineMode(L.ui)) {
        return;
    }
    const int w = screen().width;
    const int h = screen().height;
    if (L.st.points.count == 1) {
        pickAt(pointerX_, pointerY_);  // completes the open line, so the next pick starts anew
    }
    int x1 = uniform(1, w - 1);
    int y1 = uniform(1, h - 1);
    int x2 = x1;
    int y2 = y1;
    switch (uniform(0, 3)) {
        case 0:
            break;
        case 1:
            if (x1 + 1 < w) {
                x2 = x1 + 1;
            } else {
                y2 = y1 + 1 < h ? y1 + 1 : y1 - 1;
            }
            break;
        case 2:
            x1 = 1;
            y1 = 1;
            x2 = w - 1;
            y2 = h - 1;
            break;
        default:
            x1 = -5;
            y1 = uniform(-5, h + 5);
            x2 = uniform(1, w - 1);
            y2 = uniform(1, h - 1);
    }
    pickAt(x1, y1);
    pickAt(x2, y2);
}

// --- the opening tour ------------------------------------------------------------------------

// Right after the splash: every largest size, so the memory baseline already holds each bitmap
// at its largest, and every edge case once, so no seed misses one.
inline void SoakRun::openingTour() {
    const int w = kScreenWidth;
    const int h = kScreenHeight;
    act("tour: line mode", [this] { Shell(L).switchToLineMode(); });
    act("tour: every layer", [this] {
        setCheckBox(L.ui, L.placement, L.log, L.ui.luminanceBox, true);
        setCheckBox(L.ui, L.placement, L.log, L.ui.hueBox, true);
        setCheckBox(L.ui, L.placement, L.log, L.ui.fitCurveBox, true);
        for (int i = 0; i < 8; ++i) {
            noiseLabelClick(L.plot, L.ui, L.placement, L.log, i);
        }
    });
    act("tour: noise panel", [this] { Shell(L).switchLowerPanel(); });
    act("tour: wider window", [this] { setFormWidth(L.ui.mainWindow, 900); });
    pickAt(100, 100);  // length 0
    pickAt(100, 100);
    runPass();
    pickAt(0, 5);  // column 0 is off the screen for the pointer
    pickAt(w - 1, h - 1);
    runPass();
    pickAt(w / 3, h / 3);  // length 1
    pickAt(w / 3 + 1, h / 3);
    runPass();
    pickAt(w / 2, h - 2);  // along the stripe pattern
    pickAt(w - 2, h - 2);
    for (int i = 0; i < 3; ++i) {
        act("tour: colour model", [this] { Shell(L).onReadoutPress(buttons(false, true, false)); });
        runPass();
    }
    act("tour: small screen", [this] { onSmallScreen_ = true; });
    runPass();
    act("tour: large screen", [this] { onSmallScreen_ = false; });
    act("tour: largest main window", [this] {
        setFormWidth(L.ui.mainWindow, kMainMaxWidth);
        setFormHeight(L.ui.mainWindow, kMaxMainHeight);
    });
    runPass();
    act("tour: multi-patch mode", [this] { Shell(L).switchToMultiPatchMode(); });
    runPass();
    act("tour: start height", [this] { setFormHeight(L.ui.mainWindow, kMainStartHeight); });

    for (int i = 0; i < kMaxPoints + 4; ++i) {
        pickAt(1 + (i * 97) % (w - 1), 1 + (i * 53) % (h - 1));
    }
    for (int i = 0; i < 3; ++i) {
        act("tour: sample view", [this] {
            onSampleViewPress(L.sampleBars, L.st.points, L.ui, buttons(false, true, false));
        });
        logAdd();
        averageAdd();
    }
    act("tour: mean swatch", [this] { L.magnifier.onPress(buttons(false, true, false)); });
    act("tour: select last", [this] {
        MouseInput m = buttons(true, false, false);
        m.x =
            std::min(L.ui.sampleView.width,
                     L.ui.mainWindow.width - layoutMainWindow(L.ui, L.placement).sampleView.left) -
            1;
        onSampleViewPress(L.sampleBars, L.st.points, L.ui, m);
    });
    for (int i = 0; i < 4; ++i) {
        act("tour: magnifier zoom", [this] { L.magnifier.onDoubleClick(lineMode(L.ui)); });
        runPass();
    }
    act("tour: open overlay", [this] { Shell(L).onReadoutPress(buttons(false, false, true)); });
    for (const int oh : {kMaxOverlayHeight, 1, 0, 200}) {
        act(
            "tour: overlay height", [&] { L.ui.overlayWindow.height = oh; }, std::to_string(oh));
        reached_.overlayHeight0 = reached_.overlayHeight0 || oh == 0;
        reached_.overlayHeight1 = reached_.overlayHeight1 || oh == 1;
        runPass();
    }
    act("tour: fold", [this] { onCloseRequest(L.ui); });
    runPass();
    act("tour: unfold", [this] { unfoldMainWindow(L.ui); });
    logSave();
}

// Line mode with the noise panel, every plot layer and a long line across the screen.
inline void SoakRun::lineScene() {
    if (!lineMode(L.ui)) {
        act("scene: line mode", [this] { Shell(L).switchToLineMode(); });
    }
    if (L.st.views.lowerPanel != LowerPanel::Noise) {
        act("scene: noise panel", [this] { Shell(L).switchLowerPanel(); });
    }
    act("scene: every layer", [this] {
        setCheckBox(L.ui, L.placement, L.log, L.ui.luminanceBox, true);
        setCheckBox(L.ui, L.placement, L.log, L.ui.hueBox, true);
        setCheckBox(L.ui, L.placement, L.log, L.ui.fitCurveBox, true);
    });
    act("scene: wider window", [this] { setFormWidth(L.ui.mainWindow, 1000); });
    if (L.st.points.count == 1) {
        pickAt(pointerX_, pointerY_);  // completes the open line, so the next pick starts anew
    }
    pickAt(kScreenWidth / 10, kScreenHeight / 6);
    pickAt(kScreenWidth * 9 / 10, kScreenHeight * 5 / 6);
}

}  // namespace hueloupe::soak
