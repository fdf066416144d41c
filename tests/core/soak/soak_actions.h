// The random user actions of a long run of random use (the scripted ones are in soak_scripts.h,
// included here). Each action goes through the handler the ui calls for it and, like the ui,
// only when its control can receive it (a hidden or disabled button gets no click; a press
// lands inside its control, while a drag may leave it).
#pragma once

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "core/layout/main_window_layout.h"
#include "core/model/measurement_log.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/magnifier_view.h"
#include "core/scope/graticule.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "core/soak/soak_run.h"
#include "core/soak/soak_scripts.h"

namespace hueloupe::soak {

inline void SoakRun::buildActionTable() {
    actions_ = {
        {"typed pick", 6, &SoakRun::typedPick},
        {"other key", 2, &SoakRun::otherKey},
        {"key up", 3, &SoakRun::keyUp},
        {"line mode", 1, &SoakRun::lineModeSwitch},
        {"multi-patch mode", 1, &SoakRun::multiPatchSwitch},
        {"lower panel", 1, &SoakRun::lowerPanel},
        {"readout click", 2, &SoakRun::readoutClick},
        {"overlay resize", 2, &SoakRun::overlayResize},
        {"overlay close", 1, &SoakRun::overlayClose},
        {"scope double click", 1, &SoakRun::scopeDoubleClick},
        {"scope click", 2, &SoakRun::scopeClick},
        {"scope drag", 3, &SoakRun::scopeDrag},
        {"rotation step", 1, &SoakRun::rotationStep},
        {"magnifier zoom", 2, &SoakRun::magnifierZoom},
        {"magnifier view", 1, &SoakRun::magnifierView},
        {"sample view click", 3, &SoakRun::sampleViewClick},
        {"sample view fade", 1, &SoakRun::sampleViewFade},
        {"plot click", 3, &SoakRun::plotClick},
        {"plot drag", 3, &SoakRun::plotDrag},
        {"noise view click", 1, &SoakRun::noiseViewClick},
        {"check box", 4, &SoakRun::checkBox},
        {"noise label", 2, &SoakRun::noiseLabel},
        {"freeze click", 1, &SoakRun::freezeClick},
        {"track bar", 2, &SoakRun::trackBar},
        {"resize", 1, &SoakRun::resizeMain},
        {"fold", 1, &SoakRun::foldOrUnfold},
        {"move", 1, &SoakRun::moveWindows},
        {"+", 2, &SoakRun::averageAdd},
        {"X", 2, &SoakRun::averageDelete},
        {"Add", 2, &SoakRun::logAdd},
        {"Save", 1, &SoakRun::logSave},
        {"W", 1, &SoakRun::clearOrDots},
        {"screen change", 1, &SoakRun::screenChange},
        {"scripted line", 2, &SoakRun::scriptedLine},
        {"pick spree", 1, &SoakRun::pickSpree},
    };
    totalWeight_ = 0;
    for (const Action& a : actions_) {
        totalWeight_ += a.weight;
    }
}

// --- positions and buttons -------------------------------------------------------------------

// A pointer coordinate along an axis of the given extent: mostly on the screen, often on its
// first or last pixel or just beyond, sometimes far off in either direction.
inline int SoakRun::pointerCoordinate(int extent) {
    switch (uniform(0, 19)) {
        case 0:
            return 0;
        case 1:
            return extent - 1;
        case 2:
            return extent;
        case 3:
            return -1;
        case 4:
            return 1;
        case 5:
            return extent - 2;
        case 6:
            return uniform(-100000, -2);
        case 7:
            return uniform(extent + 1, extent + 100000);
        case 8:
            return chance(0.5) ? INT_MIN : INT_MAX;
        default:
            return uniform(0, extent - 1);
    }
}

// A jump anywhere, or a small step (picks close together, lines a few pixels long).
inline void SoakRun::movePointer() {
    const bool far =
        pointerX_ < -100000 || pointerX_ > 100000 || pointerY_ < -100000 || pointerY_ > 100000;
    if (far || chance(0.5)) {
        pointerX_ = pointerCoordinate(screen().width);
        pointerY_ = pointerCoordinate(screen().height);
    } else {
        pointerX_ += uniform(-3, 3);
        pointerY_ += uniform(-3, 3);
    }
}

inline int SoakRun::insideOf(int extent) {
    return uniform(0, std::max(extent, 1) - 1);
}

inline int SoakRun::anywhereAround(int extent) {
    const int e = std::max(extent, 1);
    switch (uniform(0, 5)) {
        case 0:
            return uniform(-3 * e - 10, -1);
        case 1:
            return uniform(extent, 3 * e + 10);
        case 2:
            return chance(0.5) ? -1000000 : 1000000;
        default:
            return insideOf(extent);
    }
}

inline MouseInput SoakRun::buttons(bool left, bool right, bool middle) {
    MouseInput m;
    m.left = left;
    m.right = right;
    m.middle = middle;
    m.shift = chance(0.15);
    m.ctrl = chance(0.15);
    m.alt = chance(0.1);
    return m;
}

// One press: mostly a single button, now and then left and right together.
inline MouseInput SoakRun::press() {
    const int b = uniform(0, 9);
    return buttons(b <= 3 || b == 9, (b >= 4 && b <= 6) || b == 9, b == 7 || b == 8);
}

// Heights are mostly those of everyday use; tall windows are rarer, as they make the slowest
// passes.
inline int SoakRun::mainHeight() {
    const int r = uniform(0, 19);
    if (r < 3) {
        return uniform(0, 30);
    }
    if (r < 5) {
        return uniform(31, 120);
    }
    return r < 19 ? uniform(121, 400) : uniform(401, kMaxMainHeight);
}

// --- keys ------------------------------------------------------------------------------------

inline void SoakRun::typedPick() {
    const std::string key = chance(0.5) ? "q" : "a";
    notePick();
    if (chance(0.8)) {
        act(
            "typed pick", [&] { Shell(L).onMainKeyPress(key); }, key);
    } else {
        act(
            "typed pick in overlay", [&] { Shell(L).onOverlayKeyPress(key); }, key);
    }
    // Usually released before the next press; otherwise the latch holds the next pick back.
    if (chance(0.85)) {
        act("key up", [this] { onMainKeyRelease(L.st.points); });
    }
}

inline void SoakRun::otherKey() {
    static const std::vector<std::string> kKeys{"x", "Q", "A", "qq", "", " ", "y", "w"};
    const std::string key = kKeys[static_cast<std::size_t>(uniform(0, 7))];
    if (chance(0.7)) {
        act(
            "other key", [&] { Shell(L).onMainKeyPress(key); }, "'" + key + "'");
    } else {
        act(
            "other key in overlay", [&] { Shell(L).onOverlayKeyPress(key); }, "'" + key + "'");
    }
}

inline void SoakRun::keyUp() {
    act("key up", [this] { onMainKeyRelease(L.st.points); });
}

inline void SoakRun::clearOrDots() {
    act("W", [this] { clearPicksOrToggleDots(L.ui, L.placement, L.plot, L.st.points, L.log); });
}

inline void SoakRun::pickSpree() {
    act("pick spree", [this] { spreeTicks_ = uniform(55, 80); });
}

// --- modes and views -------------------------------------------------------------------------

inline void SoakRun::lineModeSwitch() {
    act("line mode", [this] { Shell(L).switchToLineMode(); });
}

inline void SoakRun::multiPatchSwitch() {
    act("multi-patch mode", [this] { Shell(L).switchToMultiPatchMode(); });
}

inline void SoakRun::lowerPanel() {
    act("lower panel", [this] { Shell(L).switchLowerPanel(); });
}

// Right button cycles the colour model, the middle one opens the overlay.
inline void SoakRun::readoutClick() {
    const MouseInput m = press();
    act("readout click", [&] { Shell(L).onReadoutPress(m); });
}

inline void SoakRun::magnifierZoom() {
    act("magnifier zoom", [this] { L.magnifier.onDoubleClick(lineMode(L.ui)); });
}

inline void SoakRun::magnifierView() {
    const MouseInput m = press();
    act("magnifier view", [&] { L.magnifier.onPress(m); });
}

inline void SoakRun::sampleViewClick() {
    MouseInput m = press();
    const int visibleWidth =
        std::min(L.ui.sampleView.width,
                 L.ui.mainWindow.width - layoutMainWindow(L.ui, L.placement).sampleView.left);
    m.x = insideOf(visibleWidth);
    m.y = insideOf(L.ui.sampleView.height);
    act("sample view click", [&] { onSampleViewPress(L.sampleBars, L.st.points, L.ui, m); });
}

inline void SoakRun::sampleViewFade() {
    MouseInput m = buttons(true, false, false);
    m.ctrl = true;
    m.x = anywhereAround(L.ui.sampleView.width);
    m.y = anywhereAround(L.ui.mainWindow.height);
    act("sample view fade", [&] { onSampleViewMove(L.ui.mainWindow, m); });
}

// Cursor clicks anywhere on the plot, also right of the plotted columns.
inline void SoakRun::plotClick() {
    if (!lineMode(L.ui)) {
        return;
    }
    MouseInput m = press();
    m.x = insideOf(L.ui.plotView.width);
    m.y = chance(0.5) ? uniform(263, 663) : insideOf(L.ui.plotView.height);
    if (m.y >= L.ui.plotView.height) {
        m.y = insideOf(L.ui.plotView.height);
    }
    reached_.cursorBeyondPlot = reached_.cursorBeyondPlot || m.x >= L.plot.line.plotPixelWidth;
    act("plot click", [&] { onPlotPress(L.plot, L.ui.mainWindow, m); });
}

inline void SoakRun::plotDrag() {
    if (!lineMode(L.ui)) {
        return;
    }
    const int b = uniform(0, 3);
    MouseInput m = buttons(b != 1, b != 0, false);
    m.x = anywhereAround(L.ui.plotView.width);
    m.y = anywhereAround(L.ui.plotView.height);
    reached_.cursorBeyondPlot = reached_.cursorBeyondPlot || m.x >= L.plot.line.plotPixelWidth;
    act("plot drag", [&] { onPlotMove(L.plot, L.ui.mainWindow, m); });
}

inline void SoakRun::noiseViewClick() {
    if (L.ui.noisePanel.visible) {
        act("noise view click", [this] { onNoiseViewClick(L.plot, L.ui); });
    }
}

inline void SoakRun::checkBox() {
    auto& ui = L.ui;
    // The four boxes, then the eight noise curves.
    Control* const boxes[] = {&ui.luminanceBox, &ui.hueBox, &ui.fitCurveBox, &ui.rgbBox};
    constexpr int kBoxes = static_cast<int>(std::size(boxes));
    const int i = uniform(0, kBoxes + 8 - 1);
    const bool checked = chance(0.5);
    act(
        "check box",
        [&] {
            if (i < kBoxes) {
                setCheckBox(L.ui, L.placement, L.log, *boxes[i], checked);
            } else {
                setNoiseCurve(L.plot, L.ui, L.placement, L.log, i - kBoxes, checked);
            }
        },
        std::to_string(i) + (checked ? " on" : " off"));
}

inline void SoakRun::noiseLabel() {
    const int index = uniform(-1, 8);
    act(
        "noise label", [&] { noiseLabelClick(L.plot, L.ui, L.placement, L.log, index); },
        std::to_string(index));
}

inline void SoakRun::freezeClick() {
    const MouseInput m = press();
    act("freeze click", [&] { onFitCurveBoxPress(L.plot, m); });
}

// Any position of either track bar's full range.
inline void SoakRun::trackBar() {
    const bool first = chance(0.5);
    Control& bar = first ? L.ui.noiseAveragingBar : L.ui.noiseScaleBar;
    const int position = uniform(bar.minPosition, bar.maxPosition);
    act(
        "track bar",
        [&] {
            bar.position = position;
            if (first) {
                onNoiseAveragingChange(L.plot, bar);
            } else {
                onNoiseScaleChange(L.plot, bar);
            }
        },
        std::to_string(position));
}

// --- windows ---------------------------------------------------------------------------------

// Widths below the minimum and above the maximum are limited by the window's constraints.
inline void SoakRun::resizeMain() {
    const int w = chance(0.25)  ? uniform(0, 10)
                  : chance(0.1) ? uniform(1921, 5000)
                                : uniform(200, 1920);
    const int h = mainHeight();
    act(
        "resize",
        [&] {
            setFormWidth(L.ui.mainWindow, w);
            setFormHeight(L.ui.mainWindow, h);
        },
        std::to_string(w) + "x" + std::to_string(h));
}

// A first close request folds the window to a bar; the bar unfolds it (or narrows it).
inline void SoakRun::foldOrUnfold() {
    if (L.ui.foldedBar.visible) {
        if (chance(0.3)) {
            act("narrow bar", [this] { narrowFoldedBar(L.ui); });
        }
        act("unfold", [this] { unfoldMainWindow(L.ui); });
    } else if (L.ui.mainWindow.height > kFoldedHeight) {
        act("close request", [this] {
            if (onCloseRequest(L.ui)) {
                fail("a close request on an unfolded window closed it");
            }
        });
    }
}

inline void SoakRun::moveWindows() {
    L.ui.desktop = singleMonitor(screen().width, screen().height, screen().height - 40);
    const int left = uniform(-500, 3000);
    const int top = uniform(-500, 2000);
    act("move main", [&] {
        L.ui.mainWindow.left = left;
        L.ui.mainWindow.top = top;
        onMainWindowMove(L.ui);
    });
    if (L.ui.overlayWindow.visible) {
        const int dx = uniform(-40, 40);
        const int dy = uniform(-40, 400);
        act("move overlay", [&] {
            L.ui.overlayWindow.left = left + dx;
            L.ui.overlayWindow.top = top + dy;
            onOverlayMove(L.ui);
        });
    }
}

inline void SoakRun::screenChange() {
    if (chance(0.5)) {
        act("screen change", [this] { onSmallScreen_ = !onSmallScreen_; });
    }
}

// --- the overlay and its scope ---------------------------------------------------------------

// Down to one pixel and to nothing; mostly small, as a tall scope makes slow passes.
inline void SoakRun::overlayResize() {
    if (!L.ui.overlayWindow.visible) {
        return;
    }
    int h = 0;
    switch (uniform(0, 9)) {
        case 0:
            h = 0;
            break;
        case 1:
            h = 1;
            break;
        case 2:
            h = uniform(2, 30);
            break;
        case 3:
            h = uniform(251, kMaxOverlayHeight);
            break;
        default:
            h = uniform(31, 250);
    }
    act(
        "overlay resize", [&] { L.ui.overlayWindow.height = h; }, std::to_string(h));
    reached_.overlayHeight0 = reached_.overlayHeight0 || h == 0;
    reached_.overlayHeight1 = reached_.overlayHeight1 || h == 1;
}

inline void SoakRun::overlayClose() {
    if (L.ui.overlayWindow.visible) {
        act("overlay close", [this] { onOverlayClose(L.ui); });
    }
}

inline bool SoakRun::scopeShown() const {
    return L.ui.overlayWindow.visible && L.ui.scopeView.visible;
}

inline void SoakRun::scopeDoubleClick() {
    if (scopeShown()) {
        act("scope double click", [this] { L.scope.onDoubleClick(); });
    }
}

inline void SoakRun::scopeClick() {
    if (!scopeShown() || L.ui.scopeView.width <= 0 || L.ui.scopeView.height <= 0) {
        return;
    }
    MouseInput m = press();
    m.x = insideOf(L.ui.scopeView.width);
    m.y = insideOf(L.ui.scopeView.height);
    act("scope click", [&] { onScopePress(L.scope, L.ui, L.st.views.colourModel, m); });
}

// Left-button drags with Shift (rotation), Ctrl (opacity) and Alt (background grey), also far
// above and below the overlay.
inline void SoakRun::scopeDrag() {
    if (!scopeShown()) {
        return;
    }
    MouseInput m = buttons(true, chance(0.1), false);
    m.x = anywhereAround(L.ui.scopeView.width);
    m.y = anywhereAround(L.ui.overlayWindow.height);
    act("scope drag", [&] { onScopeMove(L.scope, L.ui, L.st.views.colourModel, m); });
}

// The up-down control steps from the value it shows: its position limited to its range.
inline void SoakRun::rotationStep() {
    if (!scopeShown()) {
        return;
    }
    const int shown = std::clamp(L.ui.scopeRotationControl.position, kRotationMin, kRotationMax);
    const int next = chance(0.8) ? shown + (chance(0.5) ? 1 : -1) : uniform(-10, 370);
    act(
        "rotation step",
        [&] {
            onScopeRotationChanging(L.scope, L.ui.scopeRotationControl, L.st.views.colourModel,
                                    next);
        },
        std::to_string(next));
}

// --- averaging set and log -------------------------------------------------------------------

// "+": the ui runs one pass at once, takes its snapshots and finishes the addition.
inline void SoakRun::averageAdd() {
    const auto& button = L.ui.averageAddButton;
    if (!button.visible || !button.enabled) {
        return;
    }
    const bool adds = !lineMode(L.ui);
    const int before = L.averaging.additions;
    act("+", [this] { onAverageAdd(L.averaging, lineMode(L.ui)); });
    runPass();
    if (L.averaging.additions != before + (adds ? 1 : 0)) {
        fail("+ did not count one addition in multi-patch mode (and none in line mode)");
    }
    act("+ finished", [this] { finishAverageAdd(L.averaging); });
}

// Left: hold "X" for a few ticks (snapshots shown, timer stopped). Right: clear the set.
inline void SoakRun::averageDelete() {
    const auto& button = L.ui.averageDeleteButton;
    if (!button.visible || !button.enabled) {
        return;
    }
    const MouseInput m = press();
    act("X pressed", [&] { onAverageDeletePress(L.averaging, L.ui, m); });
    if (m.right && L.averaging.additions != 0) {
        fail("a right click on X left the averaging set filled");
    }
    if (m.left) {
        deleteHeldTicks_ = uniform(1, 5);
    } else {
        act("X released", [this] { onAverageDeleteRelease(L.averaging, L.ui); });
    }
}

inline void SoakRun::logAdd() {
    const auto& button = L.ui.logAppendButton;
    if (!button.visible || !button.enabled) {
        return;
    }
    if (!L.log.fileStarted()) {
        logStarted_ = true;
        logRows_ = 0;
        logHeaderBlocks_ = 0;
        logHeaderModel_.reset();
    }
    if (L.log.writeHeader) {
        noteLogHeaderBlock();
    }
    logRowRequested_ = true;
    act("Add",
        [this] { onLogAppend(L.log, logInputs(L.ui, L.st, L.averaging), L.ui.logSaveButton); });
}

inline void SoakRun::logSave() {
    const auto& button = L.ui.logSaveButton;
    if (!button.visible || !button.enabled) {
        return;
    }
    logRowRequested_ = false;
    act("Save", [this] { onLogSave(L.log, L.ui.logSaveButton); });
}

}  // namespace hueloupe::soak
